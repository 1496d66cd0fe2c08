# The windows of the entry-invoice library.
set(TEST_LINKS inboundinvoices_windows)
