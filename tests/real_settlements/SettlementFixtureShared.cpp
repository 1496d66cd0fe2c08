// The settlement form fixture, shared with the billing detail program.
#include "../billing_detail/SettlementFixture.cpp"
