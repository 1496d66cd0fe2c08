# The billing windows of the cattle billing library.
set(TEST_LINKS cattle_billing)
