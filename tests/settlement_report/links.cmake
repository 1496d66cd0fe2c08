# The settlement report's window, its layouts and the e-mail it queues.
find_package(Qt6 REQUIRED COMPONENTS Test)
set(TEST_LINKS cattlebilling_windows Qt6::Test)
