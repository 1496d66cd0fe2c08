# The windows of the cattle billing library, and key clicks on their grids.
find_package(Qt6 REQUIRED COMPONENTS Test)
set(TEST_LINKS cattlebilling_windows Qt6::Test)
