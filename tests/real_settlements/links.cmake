# The windows of the cattle billing library.
set(TEST_LINKS cattlebilling_windows)
