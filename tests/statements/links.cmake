# The windows of every library.
set(TEST_LINKS cattlebilling_windows salesorders_windows inboundinvoices_windows)
