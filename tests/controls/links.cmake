# Key clicks and key presses on the controls.
find_package(Qt6 REQUIRED COMPONENTS Test)
set(TEST_LINKS Qt6::Test)
