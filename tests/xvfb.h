// SPDX-License-Identifier: GPL-3.0-or-later
// A virtual X server for the window tests: Xvfb on a display number it
// picks itself (-displayfd), so that parallel runs and a desktop session
// never collide. It is started once per test program and stopped at the end;
// when it cannot start, every test of the program fails with the reason.
#pragma once

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

class XvfbServer : public ::testing::Environment
{
public:
	/** The screen is large enough for the editor at twice its size. */
	static constexpr const char* kScreen = "2560x1600x24";

	static const std::string& error () { return startError (); }
	static bool running () { return serverPid () > 0; }

	void SetUp () override
	{
		std::string& err = startError ();
		int fds[2];
		if (::pipe (fds) != 0)
		{
			err = "cannot make a pipe for Xvfb";
			return;
		}
		const pid_t pid = ::fork ();
		if (pid == 0)
		{
			// A test program that crashes takes its server with it.
			::prctl (PR_SET_PDEATHSIG, SIGTERM);
			::close (fds[0]);
			const int devNull = ::open ("/dev/null", O_WRONLY);
			::dup2 (devNull, 1);
			::dup2 (devNull, 2);
			const std::string fd = std::to_string (fds[1]);
			// -noreset: the server would otherwise reset, and refuse
			// connections for a moment, whenever a test closed the last one.
			::execlp ("Xvfb", "Xvfb", "-displayfd", fd.c_str (), "-nolisten", "tcp", "-noreset", "-screen",
			          "0", kScreen, static_cast<char*> (nullptr));
			::_exit (127);
		}
		::close (fds[1]);
		if (pid < 0)
		{
			::close (fds[0]);
			err = "cannot start Xvfb";
			return;
		}
		// Xvfb writes its display number once it accepts connections.
		std::string number;
		pollfd p {fds[0], POLLIN, 0};
		char c = 0;
		while (::poll (&p, 1, 20000) > 0 && ::read (fds[0], &c, 1) == 1 && c != '\n')
			number += c;
		::close (fds[0]);
		if (number.empty ())
		{
			::kill (pid, SIGTERM);
			::waitpid (pid, nullptr, 0);
			err = "Xvfb did not start (the xvfb package is installed by tools/setup.sh)";
			return;
		}
		serverPid () = pid;
		::setenv ("DISPLAY", (":" + number).c_str (), 1);
	}

	void TearDown () override
	{
		if (serverPid () <= 0)
			return;
		::kill (serverPid (), SIGTERM);
		::waitpid (serverPid (), nullptr, 0);
		serverPid () = 0;
	}

private:
	static std::string& startError ()
	{
		static std::string text;
		return text;
	}
	static pid_t& serverPid ()
	{
		static pid_t pid = 0;
		return pid;
	}
};

// Every window test starts with this: no server means a failure, never a pass.
#define ASSERT_XVFB_RUNNING() ASSERT_TRUE (XvfbServer::running ()) << XvfbServer::error ()
