# The freight-bill printouts of the sales-order library, on the host's freight-bill list.
set(TEST_LINKS salesorders_windows host_freightbills)
