#pragma once
// The C entry points the host calls, with the host's argument order.
typedef struct pg_conn PGconn;

#define ZORVA_EXPORT extern "C" __attribute__((visibility("default")))

// Every library's frame exports (defined once per library by ZORVA_FRAME_EXPORTS).
#define ZORVA_FRAME_EXPORTS                                                                        \
    __attribute__((constructor)) static void zorvaLoad() { CarregaBiblioteca(); }                  \
    __attribute__((destructor)) static void zorvaUnload() { DescarregaBiblioteca(); }              \
    ZORVA_EXPORT void DBSync(void *, PGconn *handle, void *) { DBSyncImpl(handle); }               \
    ZORVA_EXPORT void LibExit() { LibExitImpl(); }

// A form entry: the first argument is ignored; a nonzero low byte of the second asks for modal.
inline bool zorvaModal(long flag) { return (flag & 0xFF) != 0; }
