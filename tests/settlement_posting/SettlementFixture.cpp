// The settlement form as the billing list opens it, shared with the settlement form's own tests.
#include "../billing_detail/SettlementFixture.cpp"
