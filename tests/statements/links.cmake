# The windows of every library, and the host's freight-bill list whole, so that its registered
# statements are in the program's registry though nothing here calls it.
set(TEST_LINKS cattlebilling_windows salesorders_windows inboundinvoices_windows
    "$<LINK_LIBRARY:WHOLE_ARCHIVE,host_freightbills>")
