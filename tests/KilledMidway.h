#pragma once

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

// Runs work in a child process and kills it (SIGKILL, as a power cut or a killed program would end
// it) after a pause of minimumUs plus a random part of spreadUs microseconds. Fails when the child
// ended by itself first: the pause was meant to cut the work short. work must not return.
inline ::testing::AssertionResult killedMidway(const std::function<void()>& work, std::mt19937& random,
                                               useconds_t minimumUs, useconds_t spreadUs)
{
    const pid_t child = fork();
    if (child < 0) return ::testing::AssertionFailure() << "no child process";
    if (child == 0) {
        work();
        _exit(0);
    }
    usleep(minimumUs + useconds_t(random() % spreadUs));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFSIGNALED(status)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the child stopped by itself with " << WEXITSTATUS(status);
}
