// Runs the built program as a process and checks what it prints and how it exits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

const std::string expectedOutput = "0->10->20->30->40->50->60->\n"
                                   "0->10->20->30->50->60->\n"
                                   "10->20->30->50->60->\n"
                                   "10->20->30->50->\n"
                                   "10->20->30->50->\n";

std::string readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    // For an empty file this inserts nothing and sets text's failbit, which is harmless: str()
    // still returns the empty string.
    text << file.rdbuf();
    return text.str();
}

// A scratch file, removed when it goes.
struct TempFile {
    std::string path;
    TempFile() {
        std::string pattern = testing::TempDir() + "dll_program_XXXXXX";
        // mkstemp writes the unique name over the six X's in place and creates the file, so the
        // name is taken from here on. Only the name is needed, hence the close below.
        int fd = mkstemp(pattern.data());
        if (fd < 0)
            throw std::runtime_error("mkstemp failed");
        close(fd);
        path = pattern;
    }
    // Neither copied nor moved, since two objects with one path would each remove the file.
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    TempFile(TempFile&&) = delete;
    TempFile& operator=(TempFile&&) = delete;
    ~TempFile() { static_cast<void>(std::remove(path.c_str())); }
};

// Where the child's standard output goes: a scratch file, a Linux device on which writes fail for
// lack of space, or nowhere, with the descriptor closed.
enum class Stdout { File, DevFull, Closed };

struct Outcome {
    // Stays -1 if the fork or the wait fails or a signal ends the program, so it matches no exit
    // code a test expects.
    int status = -1;
    std::string out;
    std::string err;
};

Outcome runProgram(const std::vector<std::string>& extraArgs, const std::string& input,
                   Stdout target = Stdout::File) {
    const TempFile in;
    const TempFile out;
    const TempFile err;
    // The temporary stream is destroyed at the end of this statement, which flushes the input
    // before the child opens the file.
    std::ofstream(in.path, std::ios::binary) << input;

    std::vector<std::string> args { DLL_PROGRAM };
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    // argv points into the strings of args, so args must not change from here until execv. The
    // null pushed below ends the array, as execv requires.
    std::transform(args.begin(), args.end(), std::back_inserter(argv),
                   [](std::string& arg) { return arg.data(); });
    argv.push_back(nullptr);

    const pid_t pid = fork();
    if (pid == 0) { // the child: wire up its standard streams and become the program
        const char* outPath = target == Stdout::DevFull ? "/dev/full" : out.path.c_str();
        if (std::freopen(in.path.c_str(), "rb", stdin) == nullptr ||
            std::freopen(outPath, "wb", stdout) == nullptr ||
            std::freopen(err.path.c_str(), "wb", stderr) == nullptr)
            _exit(127);
        if (target == Stdout::Closed)
            close(STDOUT_FILENO);
        execv(argv[0], argv.data());
        // Reached only if execv fails. _exit, unlike exit, does not flush the buffers or run the
        // exit handlers that the child copied from the test process.
        _exit(127);
    }
    Outcome run;
    int status = 0;
    if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status))
        run.status = WEXITSTATUS(status);
    // Read only after the wait, when the program has finished writing.
    run.out = readFile(out.path);
    run.err = readFile(err.path);
    return run;
}

struct Invocation {
    const char* name;
    std::vector<std::string> args;
    std::string input;
};

void PrintTo(const Invocation& c, std::ostream* os) {
    *os << c.name;
}

class Program : public testing::TestWithParam<Invocation> {};

TEST_P(Program, PrintsTheFiveLinesAndExitsZeroWhateverItIsGiven) {
    Outcome run = runProgram(GetParam().args, GetParam().input);
    EXPECT_EQ(run.out, expectedOutput);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 0);
}

INSTANTIATE_TEST_SUITE_P(Invocations, Program,
                         testing::Values(Invocation { "Plain", {}, "" },
                                         Invocation { "ExtraArguments", { "7", "--help", "" }, "" },
                                         Invocation { "DataOnStdin", {}, "1 2 3\n70\nquit\n" }),
                         [](const auto& test) { return std::string(test.param.name); });

class ProgramWithUnwritableOutput : public testing::TestWithParam<Stdout> {};

TEST_P(ProgramWithUnwritableOutput, ReportsTheFailureOnStderrAndExitsOne) {
    Outcome run = runProgram({}, "", GetParam());
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err, "");
    // The first newline must be the last character. For an empty text both sides would be npos, so
    // only the check above catches silence.
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line: " << run.err;
}

INSTANTIATE_TEST_SUITE_P(Outputs, ProgramWithUnwritableOutput,
                         testing::Values(Stdout::DevFull, Stdout::Closed), [](const auto& test) {
                             return test.param == Stdout::DevFull ? "DevFull" : "Closed";
                         });

} // namespace
