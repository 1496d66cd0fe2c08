set(TEST_LINKS cattlebilling_windows)
