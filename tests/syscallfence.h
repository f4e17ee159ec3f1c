// SPDX-License-Identifier: GPL-3.0-or-later
// A thread on which every system call is caught: a seccomp filter installed
// on it alone (other threads are not touched) traps each call into a SIGSYS
// handler, which notes the call's number and then makes the call itself from
// the one instruction the filter lets through, so the caught code goes on as
// it would have (a lock it waited for is still woken, memory it mapped is
// still there). The thread runs jobs handed to it through an atomic flag it
// spins on, so nothing but the job itself can make a call. x86-64 Linux.
#pragma once

#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <ucontext.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#if defined(__x86_64__)
#define ZELK_SYSCALL_FENCE 1

// The filter's one way through: syscall (nr, a1 ... a6), as the C library's
// syscall () but with the instruction at a known address.
extern "C" long zelk_fence_syscall (long nr, long a1, long a2, long a3, long a4, long a5, long a6);
extern "C" char zelk_fence_syscall_return[];
asm (".pushsection .text\n"
     ".globl zelk_fence_syscall\n"
     ".type zelk_fence_syscall, @function\n"
     "zelk_fence_syscall:\n"
     "  mov %rdi, %rax\n"
     "  mov %rsi, %rdi\n"
     "  mov %rdx, %rsi\n"
     "  mov %rcx, %rdx\n"
     "  mov %r8, %r10\n"
     "  mov %r9, %r8\n"
     "  mov 8(%rsp), %r9\n"
     "  syscall\n"
     ".globl zelk_fence_syscall_return\n"
     "zelk_fence_syscall_return:\n"
     "  ret\n"
     ".size zelk_fence_syscall, . - zelk_fence_syscall\n"
     ".popsection\n");

class SyscallFence
{
public:
	struct Caught
	{
		long number;
		bool inJob; // while a job ran, or in the fenced thread's own loop
	};

	/** Starts the thread and fences it; fenced () tells whether that worked. */
	SyscallFence ()
	{
		forget ();
		struct sigaction action {};
		action.sa_sigaction = onSigsys;
		action.sa_flags = SA_SIGINFO;
		sigemptyset (&action.sa_mask);
		::sigaction (SIGSYS, &action, &previous);
		thread = std::thread ([this] { loop (); });
		while (state.load (std::memory_order_acquire) == kStarting)
			std::this_thread::yield ();
	}

	~SyscallFence ()
	{
		state.store (kQuit, std::memory_order_release);
		thread.join ();
		::sigaction (SIGSYS, &previous, nullptr);
	}

	SyscallFence (const SyscallFence&) = delete;
	SyscallFence& operator= (const SyscallFence&) = delete;

	bool fenced () const { return state.load (std::memory_order_acquire) != kFailed; }
	const std::string& error () const { return failure; }

	/** Hands the job to the fenced thread (which must be idle) and returns at once. */
	void start (void (*function) (void*), void* context)
	{
		job = function;
		jobContext = context;
		state.store (kRun, std::memory_order_release);
	}
	bool done () const { return state.load (std::memory_order_acquire) == kIdle; }
	/** Spins until the job handed over last has returned. */
	void wait () const
	{
		while (!done ())
			std::this_thread::yield ();
	}
	template <typename Function>
	void run (Function& function)
	{
		start ([] (void* f) { (*static_cast<Function*> (f)) (); }, &function);
		wait ();
	}

	/** The calls caught so far (the first kMaxKept of them) and how many there were. */
	std::vector<Caught> caught () const
	{
		std::vector<Caught> result;
		const int count = std::min (caughtCount ().load (), kMaxKept);
		for (int i = 0; i < count; ++i)
			result.push_back ({kept ()[i].number.load (), kept ()[i].inJob.load ()});
		return result;
	}
	int caughtTotal () const { return caughtCount ().load (); }
	void forget () { caughtCount () = 0; }

	/** The call's name for the common ones, else its number. */
	static std::string name (long number)
	{
		struct Name
		{
			long number;
			const char* name;
		};
#define ZELK_SYSCALL(n) {__NR_##n, #n}
		static const Name names[] = {
		    ZELK_SYSCALL (read),          ZELK_SYSCALL (write),         ZELK_SYSCALL (writev),
		    ZELK_SYSCALL (openat),        ZELK_SYSCALL (close),         ZELK_SYSCALL (fstat),
		    ZELK_SYSCALL (newfstatat),    ZELK_SYSCALL (lseek),         ZELK_SYSCALL (ioctl),
		    ZELK_SYSCALL (mmap),          ZELK_SYSCALL (munmap),        ZELK_SYSCALL (mremap),
		    ZELK_SYSCALL (mprotect),      ZELK_SYSCALL (brk),           ZELK_SYSCALL (madvise),
		    ZELK_SYSCALL (futex),         ZELK_SYSCALL (sched_yield),   ZELK_SYSCALL (nanosleep),
		    ZELK_SYSCALL (clock_nanosleep), ZELK_SYSCALL (clock_gettime), ZELK_SYSCALL (gettimeofday),
		    ZELK_SYSCALL (getpid),        ZELK_SYSCALL (gettid),        ZELK_SYSCALL (tgkill),
		    ZELK_SYSCALL (rt_sigprocmask), ZELK_SYSCALL (rt_sigaction), ZELK_SYSCALL (poll),
		    ZELK_SYSCALL (ppoll),         ZELK_SYSCALL (epoll_wait),    ZELK_SYSCALL (sendmsg),
		    ZELK_SYSCALL (recvmsg),       ZELK_SYSCALL (getrandom),     ZELK_SYSCALL (exit),
		    ZELK_SYSCALL (exit_group),    ZELK_SYSCALL (clone),         ZELK_SYSCALL (clone3),
		    ZELK_SYSCALL (set_robust_list), ZELK_SYSCALL (rseq),
		};
#undef ZELK_SYSCALL
		for (const Name& n : names)
			if (n.number == number)
				return n.name;
		return "system call " + std::to_string (number);
	}

private:
	enum State : int
	{
		kStarting,
		kFailed,
		kIdle,
		kRun,
		kQuit
	};
	static constexpr int kMaxKept = 256;
	struct Slot
	{
		std::atomic<long> number {0};
		std::atomic<bool> inJob {false};
	};
	static_assert (std::atomic<long>::is_always_lock_free && std::atomic<int>::is_always_lock_free,
	               "the SIGSYS handler may only touch lock-free atomics");

	// One fence at a time in the process: the handler finds its record here.
	static std::atomic<int>& caughtCount ()
	{
		static std::atomic<int> count {0};
		return count;
	}
	static Slot* kept ()
	{
		static Slot slots[kMaxKept];
		return slots;
	}
	static std::atomic<bool>& inJob ()
	{
		static std::atomic<bool> flag {false};
		return flag;
	}

	// Async-signal-safe: lock-free atomics and the call itself, nothing else.
	static void onSigsys (int, siginfo_t* info, void* context)
	{
		const int index = caughtCount ().fetch_add (1);
		if (index < kMaxKept)
		{
			kept ()[index].number.store (info->si_syscall);
			kept ()[index].inJob.store (inJob ().load ());
		}
		greg_t* r = static_cast<ucontext_t*> (context)->uc_mcontext.gregs;
		r[REG_RAX] = zelk_fence_syscall (info->si_syscall, r[REG_RDI], r[REG_RSI], r[REG_RDX], r[REG_R10],
		                                 r[REG_R8], r[REG_R9]);
	}

	bool install ()
	{
		const uint64_t through = reinterpret_cast<uint64_t> (zelk_fence_syscall_return);
		const uint32_t low = static_cast<uint32_t> (through);
		const uint32_t high = static_cast<uint32_t> (through >> 32);
		constexpr uint32_t ip = offsetof (seccomp_data, instruction_pointer);
		sock_filter filter[] = {
		    // Another ABI's numbers mean other calls: trap them all.
		    BPF_STMT (BPF_LD | BPF_W | BPF_ABS, offsetof (seccomp_data, arch)),
		    BPF_JUMP (BPF_JMP | BPF_JEQ | BPF_K, AUDIT_ARCH_X86_64, 1, 0),
		    BPF_STMT (BPF_RET | BPF_K, SECCOMP_RET_TRAP),
		    // The handler's own call goes through, and so do the return from
		    // the handler and the thread's end.
		    BPF_STMT (BPF_LD | BPF_W | BPF_ABS, ip),
		    BPF_JUMP (BPF_JMP | BPF_JEQ | BPF_K, low, 0, 2),
		    BPF_STMT (BPF_LD | BPF_W | BPF_ABS, ip + 4),
		    BPF_JUMP (BPF_JMP | BPF_JEQ | BPF_K, high, 4, 0),
		    BPF_STMT (BPF_LD | BPF_W | BPF_ABS, offsetof (seccomp_data, nr)),
		    BPF_JUMP (BPF_JMP | BPF_JEQ | BPF_K, __NR_rt_sigreturn, 2, 0),
		    BPF_JUMP (BPF_JMP | BPF_JEQ | BPF_K, __NR_exit, 1, 0),
		    BPF_STMT (BPF_RET | BPF_K, SECCOMP_RET_TRAP),
		    BPF_STMT (BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
		};
		sock_fprog program {static_cast<unsigned short> (sizeof (filter) / sizeof (filter[0])), filter};
		if (::prctl (PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0)
		{
			failure = "PR_SET_NO_NEW_PRIVS refused";
			return false;
		}
		// No SECCOMP_FILTER_FLAG_TSYNC: this thread only.
		if (::syscall (SYS_seccomp, SECCOMP_SET_MODE_FILTER, 0, &program) != 0)
		{
			failure = "seccomp refused the filter";
			return false;
		}
		return true;
	}

	void loop ()
	{
		if (!install ())
		{
			state.store (kFailed, std::memory_order_release);
			return;
		}
		state.store (kIdle, std::memory_order_release);
		// From here on every call is caught. The wait for a job is a spin on
		// an atomic, never a futex or a yield.
		for (;;)
		{
			const int now = state.load (std::memory_order_acquire);
			if (now == kQuit)
				break;
			if (now != kRun)
			{
				__builtin_ia32_pause ();
				continue;
			}
			inJob ().store (true);
			job (jobContext);
			inJob ().store (false);
			state.store (kIdle, std::memory_order_release);
		}
	}

	std::thread thread;
	std::atomic<int> state {kStarting};
	void (*job) (void*) = nullptr;
	void* jobContext = nullptr;
	std::string failure;
	struct sigaction previous {};
};

#endif
