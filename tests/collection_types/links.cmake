# The windows of the sales-order library.
set(TEST_LINKS salesorders_windows)
