// CallInterposer: GOT redirection of malloc/new, mutex and system-call entries to counting wrappers.
#include "hostapp/validate/CallInterposer.h"

#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <poll.h>
#include <pthread.h>
#include <sched.h>
#include <semaphore.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

namespace {

// Patches the global offset table of one loaded library so that its calls to listed functions pass
// through wrappers, which count them and then forward them. The constructor finds the relocations
// in the dynamic section, matches symbol names against g_hooks, saves each old slot value and
// writes the wrapper in its place. Wrappers reach the real function through the table's original
// field, shared by the whole process, while counts are thread-local and grow only between
// BeginWatch and EndWatch. Remove writes the saved values back and must run while the library is
// still mapped.
enum class Kind { Allocation, Lock, SystemCall };

// The redirected slots serve every thread that runs the library's code, so the flag and the counts
// are per thread: calls made on other threads are forwarded but leave this thread's figures alone.
thread_local bool t_watching = false;
thread_local WatchedCalls t_calls;

// Runs inside malloc, lock and write calls, so it must stay free of anything that allocates, locks
// or does I/O. It touches only thread-local integers and one pointer.
void Note(Kind kind, const char* name) {
    if (!t_watching) return;
    // Keeps the earliest name only. The callers pass string literals, so the pointer stays valid
    // after the watch ends. For malloc followed by write, first is "malloc", allocations is 1,
    // systemCalls is 1 and Total() is 2.
    if (t_calls.first == nullptr) t_calls.first = name;
    switch (kind) {
    case Kind::Allocation: ++t_calls.allocations; break;
    case Kind::Lock: ++t_calls.locks; break;
    case Kind::SystemCall: ++t_calls.systemCalls; break;
    }
}

// One wrapper per function: it notes the call and forwards to the binding the
// library had (Original), which the dynamic linker resolved at load time.
struct Hook {
    // The symbol exactly as the library's dynamic string table spells it, hence the mangled form
    // for the C++ operators. The wrapper passes its own readable name to Note.
    const char* name;
    Kind kind;
    void* wrapper;
    // Null until the constructor meets the first slot bound to this function. It is not cleared by
    // Remove, so a call already inside a wrapper can still be forwarded.
    void* original;
};

// The type must match the real function's signature exactly, because the cast hides a mismatch
// from the compiler. The pointer is set by the time a patched slot can lead here, as the
// constructor stores it before it switches the slot.
#define VX_ORIGINAL(index, type) reinterpret_cast<type>(g_hooks[index].original)

// Declared ahead of its definition because the two depend on each other: the wrappers read the
// table, and the table takes the wrappers' addresses.
extern Hook g_hooks[];

// Positions in g_hooks.
enum HookIndex {
    // The order must be that of the entries in g_hooks. A name inserted here but not at the same
    // place there would make later wrappers forward to the wrong function.
    kMalloc, kCalloc, kRealloc, kFree, kAlignedAlloc, kPosixMemalign, kMemalign, kValloc, kStrdup,
    kNew, kNewArray, kNewNothrow, kNewArrayNothrow, kNewAligned, kNewArrayAligned,
    kDelete, kDeleteArray, kDeleteSized, kDeleteArraySized, kDeleteAligned, kDeleteArrayAligned,
    kDeleteSizedAligned, kDeleteArraySizedAligned,
    kMutexLock, kMutexTrylock, kMutexTimedlock, kRwRdlock, kRwWrlock, kSpinLock, kCondWait, kCondTimedwait,
    kSemWait, kGuardAcquire, kOnce,
    kWrite, kRead, kOpen, kOpen64, kOpenat, kClose, kFopen, kFopen64, kFclose, kFwrite, kFread, kFputs, kFputc,
    kFflush, kFprintf, kPrintf, kVfprintf, kPuts, kNanosleep, kUsleep, kSleep, kClockNanosleep, kSchedYield,
    kMmap, kMunmap, kMprotect, kPoll, kSyscall, kFsync, kRename, kUnlink,
    kHookCount
};

// Allocation.
void* W_malloc(size_t n) { Note(Kind::Allocation, "malloc"); return VX_ORIGINAL(kMalloc, void* (*)(size_t))(n); }
void* W_calloc(size_t n, size_t s) { Note(Kind::Allocation, "calloc"); return VX_ORIGINAL(kCalloc, void* (*)(size_t, size_t))(n, s); }
// Counts as one allocation whether the block grows in place, moves or shrinks, since what is
// counted is the call and not its effect.
void* W_realloc(void* p, size_t n) { Note(Kind::Allocation, "realloc"); return VX_ORIGINAL(kRealloc, void* (*)(void*, size_t))(p, n); }
// Releases count as allocations too, so a malloc and its free add 2. A free of a null pointer is
// also noted.
void W_free(void* p) { Note(Kind::Allocation, "free"); VX_ORIGINAL(kFree, void (*)(void*))(p); }
void* W_aligned_alloc(size_t a, size_t n) { Note(Kind::Allocation, "aligned_alloc"); return VX_ORIGINAL(kAlignedAlloc, void* (*)(size_t, size_t))(a, n); }
int W_posix_memalign(void** p, size_t a, size_t n) { Note(Kind::Allocation, "posix_memalign"); return VX_ORIGINAL(kPosixMemalign, int (*)(void**, size_t, size_t))(p, a, n); }
void* W_memalign(size_t a, size_t n) { Note(Kind::Allocation, "memalign"); return VX_ORIGINAL(kMemalign, void* (*)(size_t, size_t))(a, n); }
void* W_valloc(size_t n) { Note(Kind::Allocation, "valloc"); return VX_ORIGINAL(kValloc, void* (*)(size_t))(n); }
char* W_strdup(const char* s) { Note(Kind::Allocation, "strdup"); return VX_ORIGINAL(kStrdup, char* (*)(const char*))(s); }
// When operator new lives in another library, the malloc it makes goes through that library's own
// table, which is not patched here, so one new expression adds 1 and not 2.
void* W_new(size_t n) { Note(Kind::Allocation, "operator new"); return VX_ORIGINAL(kNew, void* (*)(size_t))(n); }
void* W_newArray(size_t n) { Note(Kind::Allocation, "operator new[]"); return VX_ORIGINAL(kNewArray, void* (*)(size_t))(n); }
// The plain, nothrow and aligned forms need separate wrappers because their signatures and symbols
// differ, but they report the same name in first.
void* W_newNothrow(size_t n, const std::nothrow_t& t) { Note(Kind::Allocation, "operator new"); return VX_ORIGINAL(kNewNothrow, void* (*)(size_t, const std::nothrow_t&))(n, t); }
void* W_newArrayNothrow(size_t n, const std::nothrow_t& t) { Note(Kind::Allocation, "operator new[]"); return VX_ORIGINAL(kNewArrayNothrow, void* (*)(size_t, const std::nothrow_t&))(n, t); }
void* W_newAligned(size_t n, std::align_val_t a) { Note(Kind::Allocation, "operator new"); return VX_ORIGINAL(kNewAligned, void* (*)(size_t, std::align_val_t))(n, a); }
void* W_newArrayAligned(size_t n, std::align_val_t a) { Note(Kind::Allocation, "operator new[]"); return VX_ORIGINAL(kNewArrayAligned, void* (*)(size_t, std::align_val_t))(n, a); }
void W_delete(void* p) { Note(Kind::Allocation, "operator delete"); VX_ORIGINAL(kDelete, void (*)(void*))(p); }
void W_deleteArray(void* p) { Note(Kind::Allocation, "operator delete[]"); VX_ORIGINAL(kDeleteArray, void (*)(void*))(p); }
void W_deleteSized(void* p, size_t n) { Note(Kind::Allocation, "operator delete"); VX_ORIGINAL(kDeleteSized, void (*)(void*, size_t))(p, n); }
void W_deleteArraySized(void* p, size_t n) { Note(Kind::Allocation, "operator delete[]"); VX_ORIGINAL(kDeleteArraySized, void (*)(void*, size_t))(p, n); }
void W_deleteAligned(void* p, std::align_val_t a) { Note(Kind::Allocation, "operator delete"); VX_ORIGINAL(kDeleteAligned, void (*)(void*, std::align_val_t))(p, a); }
void W_deleteArrayAligned(void* p, std::align_val_t a) { Note(Kind::Allocation, "operator delete[]"); VX_ORIGINAL(kDeleteArrayAligned, void (*)(void*, std::align_val_t))(p, a); }
void W_deleteSizedAligned(void* p, size_t n, std::align_val_t a) { Note(Kind::Allocation, "operator delete"); VX_ORIGINAL(kDeleteSizedAligned, void (*)(void*, size_t, std::align_val_t))(p, n, a); }
void W_deleteArraySizedAligned(void* p, size_t n, std::align_val_t a) { Note(Kind::Allocation, "operator delete[]"); VX_ORIGINAL(kDeleteArraySizedAligned, void (*)(void*, size_t, std::align_val_t))(p, n, a); }

// Locks and waits.
int W_mutex_lock(pthread_mutex_t* m) { Note(Kind::Lock, "pthread_mutex_lock"); return VX_ORIGINAL(kMutexLock, int (*)(pthread_mutex_t*))(m); }
// Counted even though it does not block, and also when it fails to take the mutex. Unlocking has
// no hook, so a lock and unlock pair adds 1.
int W_mutex_trylock(pthread_mutex_t* m) { Note(Kind::Lock, "pthread_mutex_trylock"); return VX_ORIGINAL(kMutexTrylock, int (*)(pthread_mutex_t*))(m); }
int W_mutex_timedlock(pthread_mutex_t* m, const timespec* t) { Note(Kind::Lock, "pthread_mutex_timedlock"); return VX_ORIGINAL(kMutexTimedlock, int (*)(pthread_mutex_t*, const timespec*))(m, t); }
int W_rw_rdlock(pthread_rwlock_t* l) { Note(Kind::Lock, "pthread_rwlock_rdlock"); return VX_ORIGINAL(kRwRdlock, int (*)(pthread_rwlock_t*))(l); }
int W_rw_wrlock(pthread_rwlock_t* l) { Note(Kind::Lock, "pthread_rwlock_wrlock"); return VX_ORIGINAL(kRwWrlock, int (*)(pthread_rwlock_t*))(l); }
int W_spin_lock(pthread_spinlock_t* l) { Note(Kind::Lock, "pthread_spin_lock"); return VX_ORIGINAL(kSpinLock, int (*)(pthread_spinlock_t*))(l); }
// Adds 1 for the whole wait. Taking the mutex again on wake-up happens inside the C library and
// does not pass through the patched slots.
int W_cond_wait(pthread_cond_t* c, pthread_mutex_t* m) { Note(Kind::Lock, "pthread_cond_wait"); return VX_ORIGINAL(kCondWait, int (*)(pthread_cond_t*, pthread_mutex_t*))(c, m); }
int W_cond_timedwait(pthread_cond_t* c, pthread_mutex_t* m, const timespec* t) { Note(Kind::Lock, "pthread_cond_timedwait"); return VX_ORIGINAL(kCondTimedwait, int (*)(pthread_cond_t*, pthread_mutex_t*, const timespec*))(c, m, t); }
int W_sem_wait(sem_t* s) { Note(Kind::Lock, "sem_wait"); return VX_ORIGINAL(kSemWait, int (*)(sem_t*))(s); }
// Compiled code calls this for a function-local static that is not yet initialised. The first pass
// through such a function is therefore counted as a lock, while later passes test the guard inline
// and are not seen.
int W_guard_acquire(int64_t* g) { Note(Kind::Lock, "__cxa_guard_acquire"); return VX_ORIGINAL(kGuardAcquire, int (*)(int64_t*))(g); }
// Noted at each call, including those that find the routine already run.
int W_once(pthread_once_t* o, void (*f)()) { Note(Kind::Lock, "pthread_once"); return VX_ORIGINAL(kOnce, int (*)(pthread_once_t*, void (*)()))(o, f); }

// System calls and the stdio functions that make them.
ssize_t W_write(int fd, const void* b, size_t n) { Note(Kind::SystemCall, "write"); return VX_ORIGINAL(kWrite, ssize_t (*)(int, const void*, size_t))(fd, b, n); }
ssize_t W_read(int fd, void* b, size_t n) { Note(Kind::SystemCall, "read"); return VX_ORIGINAL(kRead, ssize_t (*)(int, void*, size_t))(fd, b, n); }
int W_open(const char* p, int f, ...) {
    Note(Kind::SystemCall, "open");
    va_list ap;
    va_start(ap, f);
    // The mode is a variadic argument that callers supply when a file may be created, so it is
    // fetched only if one of these flag bits is set. Otherwise 0 is forwarded.
    const mode_t mode = (f & (O_CREAT | O_TMPFILE)) ? static_cast<mode_t>(va_arg(ap, unsigned)) : 0;
    va_end(ap);
    return VX_ORIGINAL(kOpen, int (*)(const char*, int, ...))(p, f, mode);
}
int W_open64(const char* p, int f, ...) {
    Note(Kind::SystemCall, "open64");
    va_list ap;
    va_start(ap, f);
    const mode_t mode = (f & (O_CREAT | O_TMPFILE)) ? static_cast<mode_t>(va_arg(ap, unsigned)) : 0;
    va_end(ap);
    return VX_ORIGINAL(kOpen64, int (*)(const char*, int, ...))(p, f, mode);
}
int W_openat(int d, const char* p, int f, ...) {
    Note(Kind::SystemCall, "openat");
    va_list ap;
    va_start(ap, f);
    // Follows the same rule as open; only the leading directory descriptor differs, and it is
    // passed through unchanged.
    const mode_t mode = (f & (O_CREAT | O_TMPFILE)) ? static_cast<mode_t>(va_arg(ap, unsigned)) : 0;
    va_end(ap);
    return VX_ORIGINAL(kOpenat, int (*)(int, const char*, int, ...))(d, p, f, mode);
}
int W_close(int fd) { Note(Kind::SystemCall, "close"); return VX_ORIGINAL(kClose, int (*)(int))(fd); }
FILE* W_fopen(const char* p, const char* m) { Note(Kind::SystemCall, "fopen"); return VX_ORIGINAL(kFopen, FILE* (*)(const char*, const char*))(p, m); }
FILE* W_fopen64(const char* p, const char* m) { Note(Kind::SystemCall, "fopen64"); return VX_ORIGINAL(kFopen64, FILE* (*)(const char*, const char*))(p, m); }
int W_fclose(FILE* f) { Note(Kind::SystemCall, "fclose"); return VX_ORIGINAL(kFclose, int (*)(FILE*))(f); }
// The stdio wrappers count one per call, whether or not the data leaves the stream's buffer. Ten
// small fwrite calls add 10 even if they end in a single write, and that inner write, made within
// the C library, adds nothing.
size_t W_fwrite(const void* b, size_t s, size_t n, FILE* f) { Note(Kind::SystemCall, "fwrite"); return VX_ORIGINAL(kFwrite, size_t (*)(const void*, size_t, size_t, FILE*))(b, s, n, f); }
size_t W_fread(void* b, size_t s, size_t n, FILE* f) { Note(Kind::SystemCall, "fread"); return VX_ORIGINAL(kFread, size_t (*)(void*, size_t, size_t, FILE*))(b, s, n, f); }
int W_fputs(const char* s, FILE* f) { Note(Kind::SystemCall, "fputs"); return VX_ORIGINAL(kFputs, int (*)(const char*, FILE*))(s, f); }
int W_fputc(int c, FILE* f) { Note(Kind::SystemCall, "fputc"); return VX_ORIGINAL(kFputc, int (*)(int, FILE*))(c, f); }
int W_fflush(FILE* f) { Note(Kind::SystemCall, "fflush"); return VX_ORIGINAL(kFflush, int (*)(FILE*))(f); }
// Calls this program's own vfprintf and not the saved binding, so the original stored for this
// hook is not used.
int W_vfprintf(FILE* f, const char* fmt, va_list ap) { Note(Kind::SystemCall, "vfprintf"); return std::vfprintf(f, fmt, ap); }
int W_fprintf(FILE* f, const char* fmt, ...) {
    Note(Kind::SystemCall, "fprintf");
    va_list ap;
    va_start(ap, fmt);
    // A variadic list cannot be handed on to another variadic function, so the call goes to the
    // va_list form, which gives the same output and return value.
    const int n = std::vfprintf(f, fmt, ap);
    va_end(ap);
    return n;
}
int W_printf(const char* fmt, ...) {
    Note(Kind::SystemCall, "printf");
    va_list ap;
    va_start(ap, fmt);
    // Uses the va_list form for the same reason as fprintf, with standard output as the stream.
    const int n = std::vprintf(fmt, ap);
    va_end(ap);
    return n;
}
int W_puts(const char* s) { Note(Kind::SystemCall, "puts"); return VX_ORIGINAL(kPuts, int (*)(const char*))(s); }
int W_nanosleep(const timespec* a, timespec* b) { Note(Kind::SystemCall, "nanosleep"); return VX_ORIGINAL(kNanosleep, int (*)(const timespec*, timespec*))(a, b); }
int W_usleep(useconds_t u) { Note(Kind::SystemCall, "usleep"); return VX_ORIGINAL(kUsleep, int (*)(useconds_t))(u); }
unsigned W_sleep(unsigned s) { Note(Kind::SystemCall, "sleep"); return VX_ORIGINAL(kSleep, unsigned (*)(unsigned))(s); }
int W_clock_nanosleep(clockid_t c, int f, const timespec* a, timespec* b) { Note(Kind::SystemCall, "clock_nanosleep"); return VX_ORIGINAL(kClockNanosleep, int (*)(clockid_t, int, const timespec*, timespec*))(c, f, a, b); }
int W_sched_yield() { Note(Kind::SystemCall, "sched_yield"); return VX_ORIGINAL(kSchedYield, int (*)())(); }
void* W_mmap(void* a, size_t n, int p, int f, int fd, off_t o) { Note(Kind::SystemCall, "mmap"); return VX_ORIGINAL(kMmap, void* (*)(void*, size_t, int, int, int, off_t))(a, n, p, f, fd, o); }
int W_munmap(void* a, size_t n) { Note(Kind::SystemCall, "munmap"); return VX_ORIGINAL(kMunmap, int (*)(void*, size_t))(a, n); }
int W_mprotect(void* a, size_t n, int p) { Note(Kind::SystemCall, "mprotect"); return VX_ORIGINAL(kMprotect, int (*)(void*, size_t, int))(a, n, p); }
int W_poll(pollfd* f, nfds_t n, int t) { Note(Kind::SystemCall, "poll"); return VX_ORIGINAL(kPoll, int (*)(pollfd*, nfds_t, int))(f, n, t); }
long W_syscall(long number, ...) {
    Note(Kind::SystemCall, "syscall");
    va_list ap;
    va_start(ap, number);
    long a[6];
    // The wrapper can't tell how many arguments this call number takes. It fetches six, the most a
    // Linux system call has, and forwards them all; the kernel ignores those the call does not
    // use.
    for (long& x : a) x = va_arg(ap, long);
    va_end(ap);
    return VX_ORIGINAL(kSyscall, long (*)(long, ...))(number, a[0], a[1], a[2], a[3], a[4], a[5]);
}
int W_fsync(int fd) { Note(Kind::SystemCall, "fsync"); return VX_ORIGINAL(kFsync, int (*)(int))(fd); }
int W_rename(const char* a, const char* b) { Note(Kind::SystemCall, "rename"); return VX_ORIGINAL(kRename, int (*)(const char*, const char*))(a, b); }
int W_unlink(const char* p) { Note(Kind::SystemCall, "unlink"); return VX_ORIGINAL(kUnlink, int (*)(const char*))(p); }

// The original starts as null, which the constructor reads as "no binding saved yet".
#define VX_HOOK(symbol, kind, wrapper) {symbol, Kind::kind, reinterpret_cast<void*>(&wrapper), nullptr}

// Entries stand in HookIndex order. The array size rejects an extra entry at compile time, but a
// missing one would leave a null name at the end, and FindHook would pass it to strcmp.
Hook g_hooks[kHookCount] = {
    VX_HOOK("malloc", Allocation, W_malloc), VX_HOOK("calloc", Allocation, W_calloc),
    VX_HOOK("realloc", Allocation, W_realloc), VX_HOOK("free", Allocation, W_free),
    VX_HOOK("aligned_alloc", Allocation, W_aligned_alloc), VX_HOOK("posix_memalign", Allocation, W_posix_memalign),
    VX_HOOK("memalign", Allocation, W_memalign), VX_HOOK("valloc", Allocation, W_valloc),
    VX_HOOK("strdup", Allocation, W_strdup),
    VX_HOOK("_Znwm", Allocation, W_new), VX_HOOK("_Znam", Allocation, W_newArray),
    VX_HOOK("_ZnwmRKSt9nothrow_t", Allocation, W_newNothrow), VX_HOOK("_ZnamRKSt9nothrow_t", Allocation, W_newArrayNothrow),
    VX_HOOK("_ZnwmSt11align_val_t", Allocation, W_newAligned), VX_HOOK("_ZnamSt11align_val_t", Allocation, W_newArrayAligned),
    VX_HOOK("_ZdlPv", Allocation, W_delete), VX_HOOK("_ZdaPv", Allocation, W_deleteArray),
    VX_HOOK("_ZdlPvm", Allocation, W_deleteSized), VX_HOOK("_ZdaPvm", Allocation, W_deleteArraySized),
    VX_HOOK("_ZdlPvSt11align_val_t", Allocation, W_deleteAligned), VX_HOOK("_ZdaPvSt11align_val_t", Allocation, W_deleteArrayAligned),
    VX_HOOK("_ZdlPvmSt11align_val_t", Allocation, W_deleteSizedAligned),
    VX_HOOK("_ZdaPvmSt11align_val_t", Allocation, W_deleteArraySizedAligned),
    VX_HOOK("pthread_mutex_lock", Lock, W_mutex_lock), VX_HOOK("pthread_mutex_trylock", Lock, W_mutex_trylock),
    VX_HOOK("pthread_mutex_timedlock", Lock, W_mutex_timedlock), VX_HOOK("pthread_rwlock_rdlock", Lock, W_rw_rdlock),
    VX_HOOK("pthread_rwlock_wrlock", Lock, W_rw_wrlock), VX_HOOK("pthread_spin_lock", Lock, W_spin_lock),
    VX_HOOK("pthread_cond_wait", Lock, W_cond_wait), VX_HOOK("pthread_cond_timedwait", Lock, W_cond_timedwait),
    VX_HOOK("sem_wait", Lock, W_sem_wait), VX_HOOK("__cxa_guard_acquire", Lock, W_guard_acquire),
    VX_HOOK("pthread_once", Lock, W_once),
    VX_HOOK("write", SystemCall, W_write), VX_HOOK("read", SystemCall, W_read),
    VX_HOOK("open", SystemCall, W_open), VX_HOOK("open64", SystemCall, W_open64),
    VX_HOOK("openat", SystemCall, W_openat), VX_HOOK("close", SystemCall, W_close),
    VX_HOOK("fopen", SystemCall, W_fopen), VX_HOOK("fopen64", SystemCall, W_fopen64),
    VX_HOOK("fclose", SystemCall, W_fclose), VX_HOOK("fwrite", SystemCall, W_fwrite),
    VX_HOOK("fread", SystemCall, W_fread), VX_HOOK("fputs", SystemCall, W_fputs),
    VX_HOOK("fputc", SystemCall, W_fputc), VX_HOOK("fflush", SystemCall, W_fflush),
    VX_HOOK("fprintf", SystemCall, W_fprintf), VX_HOOK("printf", SystemCall, W_printf),
    VX_HOOK("vfprintf", SystemCall, W_vfprintf), VX_HOOK("puts", SystemCall, W_puts),
    VX_HOOK("nanosleep", SystemCall, W_nanosleep), VX_HOOK("usleep", SystemCall, W_usleep),
    VX_HOOK("sleep", SystemCall, W_sleep), VX_HOOK("clock_nanosleep", SystemCall, W_clock_nanosleep),
    VX_HOOK("sched_yield", SystemCall, W_sched_yield), VX_HOOK("mmap", SystemCall, W_mmap),
    VX_HOOK("munmap", SystemCall, W_munmap), VX_HOOK("mprotect", SystemCall, W_mprotect),
    VX_HOOK("poll", SystemCall, W_poll), VX_HOOK("syscall", SystemCall, W_syscall),
    VX_HOOK("fsync", SystemCall, W_fsync), VX_HOOK("rename", SystemCall, W_rename),
    VX_HOOK("unlink", SystemCall, W_unlink),
};

// Returns the HookIndex position or -1. The linear search runs only while slots are being patched,
// not when a wrapper is called. The match is exact, so a function absent from the table keeps its
// binding.
int FindHook(const char* name) {
    for (int i = 0; i < kHookCount; ++i) {
        if (std::strcmp(g_hooks[i].name, name) == 0) return i;
    }
    return -1;
}

#if defined(__x86_64__)
// The two relocation types that fill a slot with a function's address: jump slots serve calls
// through the procedure linkage table, and the other serves code that loads the address from the
// table itself. Both are needed to catch calls compiled either way.
constexpr uint32_t kJumpSlot = R_X86_64_JUMP_SLOT;
constexpr uint32_t kGlobDat = R_X86_64_GLOB_DAT;
#elif defined(__aarch64__)
constexpr uint32_t kJumpSlot = R_AARCH64_JUMP_SLOT;
constexpr uint32_t kGlobDat = R_AARCH64_GLOB_DAT;
#else
#error "CallInterposer knows the relocations of x86-64 and AArch64 only"
#endif

// Dynamic-section addresses: glibc relocates most of them in place; take
// either form.
template <typename T>
T* At(const link_map* map, ElfW(Addr) value) {
    // A value below the load address can only be an offset and gets the base added. With a base of
    // 0x7f0000000000, 0x3d8 becomes 0x7f00000003d8, while 0x7f00000003d8 is returned as it is.
    return reinterpret_cast<T*>(value < map->l_addr ? value + map->l_addr : value);
}

// Slots may lie in memory that the dynamic linker made read-only after relocation, where a plain
// store would crash. The page is left writable, and Remove relies on that when it stores the old
// values without another mprotect.
bool MakeWritable(void* address) {
    const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    // mprotect needs a page-aligned start, so the low bits are cleared: with 4096-byte pages,
    // 0x5fe8 becomes 0x5000. One page is enough because an aligned pointer does not cross a page
    // boundary.
    auto* start = reinterpret_cast<void*>(reinterpret_cast<uintptr_t>(address) & ~(page - 1));
    return mprotect(start, page, PROT_READ | PROT_WRITE) == 0;
}

}  // namespace

// Owned by one CallInterposer: created in its constructor, deleted in its destructor, and not
// shared, since copying is disabled.
struct CallInterposer::Patch {
    std::vector<std::pair<void**, void*>> slots;  // GOT entry, its value before
};

// The patch list is allocated before anything can fail, so after an early return Remove and the
// destructor still find a valid, empty list.
CallInterposer::CallInterposer(void* handle) : m_patches(new Patch) {
    link_map* map = nullptr;
    if (handle == nullptr || dlinfo(handle, RTLD_DI_LINKMAP, &map) != 0 || map == nullptr) {
        m_error = "no link map for the library";
        return;
    }
    const ElfW(Sym)* symbols = nullptr;
    const char* names = nullptr;
    const ElfW(Rela)* relocations[2] = {nullptr, nullptr};
    size_t relocationBytes[2] = {0, 0};
    // The tags come in no fixed order, so pointers and sizes are all collected before any table is
    // walked. The array has no length field and ends at DT_NULL.
    for (const ElfW(Dyn)* d = map->l_ld; d->d_tag != DT_NULL; ++d) {
        switch (d->d_tag) {
        case DT_SYMTAB: symbols = At<const ElfW(Sym)>(map, d->d_un.d_ptr); break;
        case DT_STRTAB: names = At<const char>(map, d->d_un.d_ptr); break;
        case DT_JMPREL: relocations[0] = At<const ElfW(Rela)>(map, d->d_un.d_ptr); break;
        case DT_PLTRELSZ: relocationBytes[0] = d->d_un.d_val; break;
        case DT_RELA: relocations[1] = At<const ElfW(Rela)>(map, d->d_un.d_ptr); break;
        case DT_RELASZ: relocationBytes[1] = d->d_un.d_val; break;
        default: break;
        }
    }
    if (symbols == nullptr || names == nullptr) {
        m_error = "no dynamic symbols in the library";
        return;
    }
    for (int table = 0; table < 2; ++table) {
        // A library may lack either table; the other is still searched.
        if (relocations[table] == nullptr) continue;
        // The sizes are in bytes. An entry takes 24 bytes on these 64-bit targets, so a size of
        // 240 means 10 relocations.
        for (size_t i = 0; i < relocationBytes[table] / sizeof(ElfW(Rela)); ++i) {
            const ElfW(Rela)& r = relocations[table][i];
            const uint32_t type = ELF64_R_TYPE(r.r_info);
            if (type != kJumpSlot && type != kGlobDat) continue;
            // The relocation gives a symbol index, the symbol gives an offset into the string
            // table, and the name found there selects the hook.
            const int hook = FindHook(names + symbols[ELF64_R_SYM(r.r_info)].st_name);
            if (hook < 0) continue;
            auto** slot = reinterpret_cast<void**>(map->l_addr + r.r_offset);
            // A slot that already holds the wrapper is passed over; saving it would record the
            // wrapper as the old value, and Remove would then leave it in place. A slot whose page
            // can't be made writable is skipped without an error and is missing from Redirected().
            if (*slot == g_hooks[hook].wrapper || !MakeWritable(slot)) continue;
            // The first binding found serves all later slots of the same function, in this library
            // or another. It must be stored before the slot changes, because another thread may
            // call through the slot at once.
            if (g_hooks[hook].original == nullptr) g_hooks[hook].original = *slot;
            // The old value is saved before it is overwritten, as this list is all that Remove has
            // to restore from.
            m_patches->slots.emplace_back(slot, *slot);
            *slot = g_hooks[hook].wrapper;
            ++m_redirected;
        }
    }
    // Reached after both tables have been walked, so it also covers matching slots that were all
    // skipped.
    if (m_redirected == 0) m_error = "the library binds none of the watched functions";
}

CallInterposer::~CallInterposer() {
    // Slots are restored before the list is freed. After an explicit Remove the list is empty and
    // this call does nothing.
    Remove();
    delete m_patches;
}

void CallInterposer::Remove() {
    for (auto& [slot, value] : m_patches->slots) *slot = value;
    // Emptying the list makes a second Remove harmless: it won't write to slots of a library that
    // may have been closed since.
    m_patches->slots.clear();
}

void CallInterposer::BeginWatch() {
    // Starts from zero each time, so watches do not nest: a second BeginWatch on the same thread
    // discards what the first had counted.
    t_calls = WatchedCalls{};
    t_watching = true;
}

WatchedCalls CallInterposer::EndWatch() {
    // The counts stay in place after the copy is returned, so a repeated EndWatch gives the same
    // figures until the next BeginWatch.
    t_watching = false;
    return t_calls;
}
