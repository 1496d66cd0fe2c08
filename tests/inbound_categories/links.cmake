# The windows of the entry-invoice library; key clicks on their fields.
find_package(Qt6 REQUIRED COMPONENTS Test)
set(TEST_LINKS inboundinvoices_windows Qt6::Test)
