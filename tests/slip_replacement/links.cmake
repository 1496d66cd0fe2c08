set(TEST_LINKS cattlebilling_windows Qt6::Test)
