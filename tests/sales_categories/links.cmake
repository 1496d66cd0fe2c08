# The windows of the sales-order library, and key clicks on their controls.
find_package(Qt6 REQUIRED COMPONENTS Test)
set(TEST_LINKS salesorders_windows Qt6::Test)
