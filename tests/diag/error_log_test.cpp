/*
 * Checks how ErrorLog collects messages, numbers and prunes its files, lays out the report and
 * words the closing notice. Tests feed a FixedLog through add() or through the global errorLog
 * pointer, call writeLog() or let the log be destroyed, then compare the file and the captured
 * standard error with fixed text. The process arguments and errorLog are shared by the whole
 * process, so the fixture resets them around each test. A log that still holds messages writes
 * them when it is destroyed, so tests that want no such write empty it first.
 */
#include "diag/error_log.h"

#include "platform/process_args.h"
#include "support/test_support.h"

#include <algorithm>
#include <atomic>
#include <ctime>
#include <filesystem>
#include <gtest/gtest.h>
#include <latch>
#include <map>
#include <stdexcept>
#include <thread>

using namespace lumbra;

namespace
{
// An error log with known machine facts and a CPU measurement that takes no time.
class FixedLog : public ErrorLog
{
public:
    using ErrorLog::ErrorLog;

    // Has to be filled before writeLog(), which is when the report asks for it.
    MachineFacts Facts;
    // Makes machineFacts() throw, which stands for a machine whose facts can't be read; the log is
    // still expected to be written.
    bool FactsFail = false;
    // One report takes two readings and is expected to show 3001, not 2990.
    std::vector<std::uint32_t> Speeds{2990, 3001};
    int SpeedCalls = 0;

protected:
    MachineFacts machineFacts() override
    {
        if (FactsFail)
            throw std::runtime_error("no facts");
        return Facts;
    }
    std::uint32_t measureCpuSpeed() override
    {
        // The counter serves as index and wraps round, so calls 0, 1, 2, 3 give 2990, 3001, 2990,
        // 3001. A second report from the same log therefore shows the same speed as the first.
        return Speeds[static_cast<std::size_t>(SpeedCalls++) % Speeds.size()];
    }
};

// These values reappear as text in HeadAndReport, so a change here needs the same change there.
MachineFacts SampleFacts()
{
    MachineFacts facts;
    facts.product = "Debian GNU/Linux 12 (bookworm)";
    facts.version = "6.1.0-18-amd64";
    facts.buildNumber = "#1 SMP PREEMPT_DYNAMIC Debian 6.1.76-1 (2024-02-01)";
    facts.buildLab = "x86_64";
    // This is 2047.5625 MB, a little under 2 GB. The report is expected to say 2048MB, so a
    // conversion that just cuts off the fraction would fail with 2047MB.
    facts.physicalMemoryBytes = 2147024896;
    facts.haveCpuInfo = true;
    facts.cpuName = "Example CPU @ 3.00GHz";
    facts.cpuVendor = "GenuineExample";
    // Held as text without a unit; the report puts "Mhz" after it.
    facts.cpuClock = "2995";
    return facts;
}

// Builds the date part of a log name in local time. tm_year counts from 1900 and tm_mon from 0, so
// 1 February 2024 arrives as 124, 1, 1 and becomes "24_02_01".
std::string Today()
{
    std::time_t now = std::time(nullptr);
    // localtime returns a pointer to storage it shares between calls, so the result is copied at
    // once.
    std::tm local = *std::localtime(&now);
    char date[40];
    std::snprintf(date, sizeof date, "%02d_%02d_%02d", local.tm_year % 100, local.tm_mon + 1, local.tm_mday);
    return date;
}

// Returns the folder's entries as paths that begin with the folder as given. The order is
// unspecified, so callers sort the list or expect a single file.
std::vector<std::string> FilesIn(const std::string& folder)
{
    std::vector<std::string> files;
    // With an error code a missing folder gives an empty list instead of an exception, so "nothing
    // was written" can be checked even where the folder was never made.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        files.push_back(entry.path().string());
    return files;
}

class ErrorLogTest : public testing::Test
{
protected:
    // Clears the arguments first, because the report prints them and a test that sets none expects
    // an empty list.
    ErrorLogTest() : Unattended("LUMBRA_UNATTENDED", "1") { setProcessArguments(std::vector<std::string>{}); }
    ~ErrorLogTest() override
    {
        setProcessArguments(std::vector<std::string>{});
        // A failed ASSERT leaves a test early, before its own reset of errorLog. Clearing it here
        // keeps the next test from reporting to a log that has already been destroyed.
        errorLog = nullptr;
    }
    // Ends in a slash, so tests can append a file name directly and cut the folder off again by
    // its length. Nothing creates the folder beforehand; the log has to do that.
    std::string LogDir() const { return Dir / "lumbra/errorlogs/"; }

    // GoogleTest builds a new fixture for each test, so each one counts its log files from 0000
    // again.
    TempDir Dir;
    ScopedEnv Unattended;
};

// The part of the report that follows from SampleFacts() and the default Speeds. It ends the file
// when no OpenGL facts were given and is followed by the OpenGL sections otherwise.
const std::string HeadAndReport =
    "Windows Info\r\n"
    "------------\r\n"
    "Product                : Debian GNU/Linux 12 (bookworm)\r\n"
    "Version                : 6.1.0-18-amd64\r\n"
    "BuildNumber            : #1 SMP PREEMPT_DYNAMIC Debian 6.1.76-1 (2024-02-01)\r\n"
    "BuildLab               : x86_64\r\n"
    "ServicePack            : \r\n"
    "\r\n"
    "Hardware Info\r\n"
    "-------------\r\n"
    "Physical Memory        : 2048MB\r\n"
    "CPU Name               : Example CPU @ 3.00GHz\r\n"
    "CPU Vendor             : GenuineExample\r\n"
    "CPU Clock              : 2995Mhz\r\n"
    "CPU Speed              : 3001Mhz\r\n";
} // namespace

// Four digits are a minimum, not a limit: 12345 must come out whole, or the numbers after 9999
// would collide with earlier ones.
TEST(PadNumber, PadsToFourDigitsAndKeepsLongerNumbers)
{
    const std::pair<int, const char*> cases[] = {{0, "0000"},       {7, "0007"},    {12, "0012"},
                                                 {123, "0123"},     {1234, "1234"}, {12345, "12345"},
                                                 {999999, "999999"}};
    for (const auto& [n, text] : cases)
        EXPECT_EQ(padNumber(n), text) << n;
}

TEST_F(ErrorLogTest, LogFileNamesCountUpFromZeroInANewFolder)
{
    const std::string folder = Dir / "a/b/c"; // missing parents, no trailing slash
    // Asking for a name also makes the folder with its missing parents, but not the file itself.
    const std::string first = nextLogFileName(folder, "SSLUMBRA");
    EXPECT_EQ(first, folder + "/" + Today() + "_SSLUMBRAErrorLog_0000.txt");
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_EQ(nextLogFileName(folder + "/", "SSLUMBRA"), first); // naming alone creates nothing
    // Only a file on disk uses up a number; with 0000 present the next name is 0001.
    WriteTestFile(first, "x");
    EXPECT_EQ(nextLogFileName(folder + "/", "SSLUMBRA"),
              folder + "/" + Today() + "_SSLUMBRAErrorLog_0001.txt");
}

TEST_F(ErrorLogTest, CountingGoesOnAfterTodaysHighestNumberAndNeverBackIntoAGap)
{
    // Older logs pruned away leave gaps; a name from one would sort among the oldest.
    const std::string folder = Dir / "logs/";
    // Today's highest number for this prefix is 5, so the next is 6, although 0, 1, 3 and 4 are
    // free. Counting the other prefix would give 10, and counting the other day would give 21.
    for (const std::string& name :
         {Today() + "_SSLUMBRAErrorLog_0002.txt", Today() + "_SSLUMBRAErrorLog_0005.txt",
          Today() + "_OTHERErrorLog_0009.txt", std::string("00_01_01_SSLUMBRAErrorLog_0020.txt")})
        WriteTestFile(folder + name, "old");
    EXPECT_EQ(nextLogFileName(folder, "SSLUMBRA"), folder + Today() + "_SSLUMBRAErrorLog_0006.txt");
}

TEST_F(ErrorLogTest, AFolderThatCannotBeMadeGivesNoName)
{
    // A plain file in the place of a parent folder makes creation fail whatever rights the user
    // running the tests has.
    WriteTestFile(Dir / "file", "not a folder");
    EXPECT_EQ(nextLogFileName(Dir / "file/logs/", "SSLUMBRA"), "");
}

TEST_F(ErrorLogTest, WritesTheLayoutByteForByte)
{
    // The report is expected to show these in upper case, joined by a space, with a count of 2.
    setProcessArguments(std::vector<std::string>{"/p", "abc"});
    FixedLog log("Lumbra Screensaver", LogDir(), "SSLUMBRA", "1.14");
    log.setWebAddress("");
    log.Facts = SampleFacts();
    log.add("Unable to load: <mob/char.png>", false);
    log.add("second problem", false);

    // GoogleTest allows one capture of standard error at a time, so each one must be ended with
    // GetCapturedStderr() before the next begins, even where the text isn't used.
    testing::internal::CaptureStderr();
    log.writeLog();
    const std::string notice = testing::internal::GetCapturedStderr();

    const std::string path = LogDir() + Today() + "_SSLUMBRAErrorLog_0000.txt";
    EXPECT_EQ(log.lastLogFile(), path);
    EXPECT_EQ(ReadTestFile(path), "General Info\r\n"
                                  "------------\r\n"
                                  "Application            : Lumbra Screensaver\r\n"
                                  "Version                : 1.14\r\n"
                                  "\r\n"
                                  "ErrorText              : Unable to load: <mob/char.png>\r\n"
                                  "ErrorText              : second problem\r\n"
                                  "\r\n"
                                  "Params                 : /P ABC\r\n"
                                  "ParamCount             : 2\r\n"
                                  "\r\n" +
                                      HeadAndReport);
    // Both readings belong to this one report.
    EXPECT_EQ(log.SpeedCalls, 2);
    // The message leads with the first message, the likeliest cause, then tells
    // how many there were and the last, and where the log is.
    EXPECT_EQ(notice, "Error: Unable to load: <mob/char.png>    This was the first of 2 problems; the last was: "
                      "second problem    The error log was written to  " +
                          path + "\n");
    // Writing empties the list, which is why the writeLog() below leaves the folder at one file.
    EXPECT_FALSE(log.hasErrors());

    // The next log of the day gets the next number; nothing is written without messages.
    log.writeLog();
    EXPECT_EQ(FilesIn(LogDir()).size(), 1u);
    // An empty message still counts as a problem: it is stored as "Unknown Error" and is enough to
    // cause a second file.
    log.add("", false);
    testing::internal::CaptureStderr();
    log.writeLog();
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(log.lastLogFile(), LogDir() + Today() + "_SSLUMBRAErrorLog_0001.txt");
    EXPECT_NE(ReadTestFile(log.lastLogFile()).find("ErrorText              : Unknown Error\r\n"),
              std::string::npos);
}

TEST_F(ErrorLogTest, TheNoticeAsksForTheLogOnlyWhenThereIsAnAddress)
{
    // Each address is paired with the text expected at the end of the notice.
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"https://lumbra.test/reports", "    Please send it to https://lumbra.test/reports"},
    };
    for (const auto& [address, request] : cases) {
        // Both rounds write into the same folder, so the second file is numbered 0001; the
        // expected notice takes its path from lastLogFile() instead of a fixed name. With a single
        // message the notice has no "first of" part.
        FixedLog log("App", LogDir(), "P", "1");
        log.Facts = SampleFacts();
        log.setWebAddress(address);
        log.add("broken", false);
        testing::internal::CaptureStderr();
        log.writeLog();
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  "Error: broken    The error log was written to  " + log.lastLogFile() + request + "\n");
    }
}

// The folder starts with 1 + 2 + 48 = 51 logs of this prefix, and the new one makes 52. Keeping
// fifty means that the two oldest must go.
TEST_F(ErrorLogTest, WritingALogKeepsOnlyTheNewestFiftyOfItsOwn)
{
    // Oldest first: a day with one log, a day whose counter outgrew four
    // digits (10000 is newer than 9999), then a day of 48 logs.
    std::vector<std::string> ours = {"19_12_31_SSLUMBRAErrorLog_0000.txt",
                                     "20_01_01_SSLUMBRAErrorLog_9999.txt",
                                     "20_01_01_SSLUMBRAErrorLog_10000.txt"};
    for (int n = 0; n < 48; ++n)
        ours.push_back("20_06_15_SSLUMBRAErrorLog_" + padNumber(n) + ".txt");
    // Not this log's: another prefix, a counter that is no number, a note.
    const std::vector<std::string> others = {"19_01_01_OTHERErrorLog_0000.txt",
                                             "18_01_01_SSLUMBRAErrorLog_x1.txt", "notes.txt"};
    for (const auto& names : {ours, others})
        for (const std::string& name : names)
            WriteTestFile(LogDir() + name, "old");

    FixedLog log("App", LogDir(), "SSLUMBRA", "1");
    log.Facts = SampleFacts();
    log.add("one more", false);
    testing::internal::CaptureStderr();
    log.writeLog();
    testing::internal::GetCapturedStderr();

    // Skips the log of 19_12_31 and number 9999 of 20_01_01. Number 10000 must stay, though
    // compared as text "10000" comes before "9999"; the counters have to be compared as numbers.
    std::vector<std::string> expected(ours.begin() + 2, ours.end());
    expected.insert(expected.end(), others.begin(), others.end());
    expected.push_back(log.lastLogFile().substr(LogDir().size()));
    std::vector<std::string> left;
    for (const std::string& path : FilesIn(LogDir()))
        left.push_back(path.substr(LogDir().size()));
    // Both lists are sorted only to compare them as sets, since the folder is read in no fixed
    // order.
    std::sort(expected.begin(), expected.end());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, expected);
}

// The byte-for-byte test covers the other half: without copyGlInfo() the report ends after the CPU
// speed.
TEST_F(ErrorLogTest, TheOpenGLSectionsFollowOnlyOnceTheDriverIsKnown)
{
    FixedLog log("App", LogDir(), "P", "");
    log.Facts = SampleFacts();
    // The extension list mixes spaces, tabs, CR and LF, with a separator at the front and several
    // in a row. It must split into exactly three names with no empty lines between them.
    log.copyGlInfo("2.1 Mesa 22.3.6", "Mesa", "llvmpipe (LLVM 15.0.6, 256 bits)",
                   " GL_ARB_multitexture\r\tGL_EXT_bgra \r\r\n\rGL_ARB_vertex_buffer_object", "1.20", 4);
    log.add("problem", false);
    testing::internal::CaptureStderr();
    log.writeLog();
    testing::internal::GetCapturedStderr();
    const std::string text = ReadTestFile(log.lastLogFile());
    EXPECT_NE(text.find("Version                : Unknown\r\n"), std::string::npos); // no version given
    const std::string tail = HeadAndReport + "\r\n"
                                             "OpenGL Info\r\n"
                                             "-----------\r\n"
                                             "Version                : 2.1 Mesa 22.3.6\r\n"
                                             "GLSL Version           : 1.20\r\n"
                                             "Vendor                 : Mesa\r\n"
                                             "Renderer               : llvmpipe (LLVM 15.0.6, 256 bits)\r\n"
                                             "Multisampling          : 4 samples\r\n"
                                             "\r\n"
                                             "OpenGL Extentions\r\n"
                                             "-----------------\r\n"
                                             "GL_ARB_multitexture\r\n"
                                             "GL_EXT_bgra\r\n"
                                             "GL_ARB_vertex_buffer_object\r\n";
    // Stops the test if the text is shorter than the tail; the unsigned subtraction below would
    // wrap to a huge offset and substr would throw.
    ASSERT_GE(text.size(), tail.size());
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);

    // A view without samples says so.
    log.copyGlInfo("2.1 Mesa 22.3.6", "Mesa", "llvmpipe", "GL_EXT_bgra", "1.20", 0);
    log.add("problem", false);
    testing::internal::CaptureStderr();
    log.writeLog();
    testing::internal::GetCapturedStderr();
    EXPECT_NE(ReadTestFile(log.lastLogFile()).find("Renderer               : llvmpipe\r\n"
                                                   "Multisampling          : None\r\n"),
              std::string::npos);
}

// Two failures read differently. Facts without processor data give "Unknown" with the unit still
// attached, while an exception from machineFacts() gives an error text without a unit. The speed
// is measured separately, so 3001Mhz follows in both cases.
TEST_F(ErrorLogTest, ProcessorFactsThatAreMissingOrFailAreSaidSo)
{
    struct Case {
        bool haveCPUInfo, factsFail;
        std::string lines;
    };
    const Case cases[] = {
        {false, false,
         "CPU Name               : Unknown\r\nCPU Vendor             : Unknown\r\nCPU Clock              : "
         "UnknownMhz\r\n"},
        {true, true,
         "CPU Name               : Error Obtaining Information\r\n"
         "CPU Vendor             : Error Obtaining Information\r\n"
         "CPU Clock              : Error Obtaining Information\r\n"},
    };
    for (const auto& c : cases) {
        // Declared before the log so that it is destroyed after it.
        TempDir dir;
        FixedLog log("App", dir.Path(), "P", "1");
        log.Facts = SampleFacts();
        log.Facts.haveCpuInfo = c.haveCPUInfo;
        log.FactsFail = c.factsFail;
        log.add("x", false);
        testing::internal::CaptureStderr();
        log.writeLog();
        testing::internal::GetCapturedStderr();
        const std::string text = ReadTestFile(log.lastLogFile());
        EXPECT_NE(text.find(c.lines + "CPU Speed              : 3001Mhz\r\n"), std::string::npos) << text;
    }
}

// The argument "a b" is joined without quotes, so {"/c", "a b", "x"} gives "/C A B X" and the text
// can't be split back into the original arguments.
TEST_F(ErrorLogTest, GetParamsUpperCasesAndJoinsTheArguments)
{
    using Args = std::vector<std::string>;
    const std::pair<Args, std::string> cases[] = {
        {{}, ""}, {{"/p", "123456"}, "/P 123456"}, {{"-s"}, "-S"}, {{"/c", "a b", "x"}, "/C A B X"}};
    FixedLog log("App", LogDir(), "P", "1");
    for (const auto& [args, params] : cases) {
        // The log already exists at this point, so commandLineText() must read the arguments at
        // each call and not keep those from its construction.
        setProcessArguments(args);
        EXPECT_EQ(log.commandLineText(), params);
    }
}

TEST_F(ErrorLogTest, CollectedMessagesAreWrittenWhenTheLogGoes)
{
    {
        // The inner block ends this log's life before the folder is checked, because the write
        // under test would happen in the destructor.
        FixedLog quiet("App", Dir / "quiet/", "P", "1");
        errorLog = &quiet;
        reportProblem("");
        EXPECT_EQ(quiet.errors(), std::vector<std::string>{"Unknown Error"});
        // Without this the stored "Unknown Error" would be written at the end of the block.
        quiet.clearErrors();
        errorLog = nullptr;
        // With errorLog null the report is dropped without a crash and must not reach the log that
        // was set before.
        reportProblem("dropped: there is no log");
        EXPECT_FALSE(quiet.hasErrors());
    }
    EXPECT_TRUE(FilesIn(Dir / "quiet/").empty()); // a run without errors writes nothing

    // Starts outside the block because the notice is printed while the log is being destroyed at
    // the closing brace.
    testing::internal::CaptureStderr();
    {
        FixedLog log("App", LogDir(), "P", "1");
        log.Facts = SampleFacts();
        errorLog = &log;
        reportProblem("one");
        reportProblem("two", false);
        EXPECT_TRUE(FilesIn(LogDir()).empty());
        // Cleared while the log is still alive, so the pointer never refers to a destroyed one.
        errorLog = nullptr;
    }
    const std::string notice = testing::internal::GetCapturedStderr();
    const auto files = FilesIn(LogDir());
    ASSERT_EQ(files.size(), 1u);
    // Only the messages are compared. FixedLog's part is already gone when its base class is
    // destroyed and writes, so the fixed facts and speeds don't reach this report.
    EXPECT_NE(
        ReadTestFile(files[0]).find("ErrorText              : one\r\nErrorText              : two\r\n\r\n"),
        std::string::npos);
    EXPECT_NE(notice.find("Error: one    This was the first of 2 problems; the last was: two "), std::string::npos)
        << notice;
}

// The new message is compared with all those held, not just the last: "other" lies between the two
// identical reports and the second is still left out.
TEST_F(ErrorLogTest, AMessageAddedOnceIsCollectedOnlyWhileTheLogLacksIt)
{
    FixedLog log("App", Dir / "once/", "P", "1");
    errorLog = &log;
    addToErrorLogOnce("damaged file");
    reportProblem("other");
    addToErrorLogOnce("damaged file");
    EXPECT_EQ(log.errors(), (std::vector<std::string>{"damaged file", "other"}));
    // Once the log has been emptied the problem is told again.
    log.clearErrors();
    addToErrorLogOnce("damaged file");
    EXPECT_EQ(log.errors(), std::vector<std::string>{"damaged file"});
    // Leaves nothing for the destructor to write.
    log.clearErrors();
    errorLog = nullptr;
    addToErrorLogOnce("dropped: there is no log");
    EXPECT_FALSE(log.hasErrors());
}

// Reports from several threads at once, while the main thread writes the log
// now and then: every report ends up once, in a written file or still
// collected, and a problem told "once" from every thread is collected once.
TEST_F(ErrorLogTest, ReportsFromSeveralThreadsAtOnceAreAllKeptOnce)
{
    constexpr int kThreads = 4;
    // 4 threads with 1500 reports each give 6000 different messages to account for.
    constexpr int kReportsEach = 1500;
    FixedLog log("App", LogDir(), "P", "1");
    log.Facts = SampleFacts();
    errorLog = &log;
    // Counts the reporters and the main thread, so all five pass together and the writes overlap
    // with the reports.
    std::latch start(kThreads + 1);
    std::atomic<int> finished = 0;
    std::vector<std::thread> reporters;
    for (int t = 0; t < kThreads; ++t)
        reporters.emplace_back([&, t] {
            start.arrive_and_wait();
            for (int i = 0; i < kReportsEach; ++i) {
                // Thread and report number make each text unique, so a lost or doubled message can
                // be told from its count.
                reportProblem("thread " + std::to_string(t) + " report " + std::to_string(i));
                addToErrorLogOnce("the same damaged file");
            }
            ++finished;
        });
    start.arrive_and_wait();
    // Fewer writes than the folder keeps, so none of the files is pruned.
    for (int writes = 0; finished < kThreads && writes < 20; ++writes)
        log.writeLog(false);
    // The loop above may stop after 20 writes with reporters still busy. Whatever they add after
    // the last write stays in the log and is read through errors() below.
    for (std::thread& reporter : reporters)
        reporter.join();
    // Only after the joins, since the reporters reach the log through this pointer and their
    // messages would be dropped without it.
    errorLog = nullptr;

    // Each written file and what is still collected is one log.
    std::vector<std::vector<std::string>> logs{log.errors()};
    const std::string field = "ErrorText              : ";
    for (const std::string& file : FilesIn(LogDir())) {
        const std::string text = ReadTestFile(file);
        logs.emplace_back();
        for (auto at = text.find(field); at != std::string::npos; at = text.find(field, at)) {
            // Moves past the label to the message, which runs up to the CR LF; the next search
            // goes on from there.
            at += field.size();
            logs.back().push_back(text.substr(at, text.find("\r\n", at) - at));
        }
    }
    std::map<std::string, int> seen;
    int sharedTold = 0;
    for (const std::vector<std::string>& messages : logs) {
        // Once written the log is empty, so the shared problem may be told
        // again after a write, yet never twice into one log.
        const auto shared = std::count(messages.begin(), messages.end(), "the same damaged file");
        // Looking for the message and adding it must be one step as seen by other threads;
        // otherwise two of them could both find it absent and add it twice.
        EXPECT_LE(shared, 1);
        sharedTold += static_cast<int>(shared);
        for (const std::string& message : messages)
            if (message != "the same damaged file")
                ++seen[message];
    }
    EXPECT_GE(sharedTold, 1);
    // A smaller size means that reports were lost, while a count above 1 in the loop below means
    // that one was kept twice, such as both written and still collected.
    ASSERT_EQ(seen.size(), static_cast<std::size_t>(kThreads * kReportsEach));
    for (const auto& [message, count] : seen)
        ASSERT_EQ(count, 1) << message;
    // Drops the remaining messages so that the destructor doesn't write another log.
    log.clearErrors();
}

TEST_F(ErrorLogTest, ALogThatCannotBeWrittenGoesToStandardError)
{
    WriteTestFile(Dir / "file", "not a folder");
    // The parent is a plain file, so no log name can be made and writeLog() has to fall back.
    FixedLog log("App", Dir / "file/logs/", "P", "1");
    log.Facts = SampleFacts();
    log.add("nowhere to go", false);
    testing::internal::CaptureStderr();
    log.writeLog();
    const std::string err = testing::internal::GetCapturedStderr();
    // The whole report goes to standard error, not just the notice, so the messages aren't lost
    // with the file.
    EXPECT_NE(err.find("ErrorText              : nowhere to go\r\n"), std::string::npos) << err;
    EXPECT_NE(err.find("Hardware Info\r\n"), std::string::npos) << err;
    EXPECT_NE(err.find("Error: nowhere to go    The error log could not be written to " +
                       (Dir / "file/logs/") + "; it went to standard error.\n"),
              std::string::npos)
        << err;
    // Stays empty because no file was made; the notice names the folder instead.
    EXPECT_EQ(log.lastLogFile(), "");
    EXPECT_EQ(ReadTestFile(Dir / "file"), "not a folder");
}

TEST_F(ErrorLogTest, AFatalReportUnwindsAndTheLogKeepsItForTheEntryToWrite)
{
    struct Case {
        const char* Name;
        // A plain function pointer, so the lambdas capture nothing and reach the log through
        // errorLog, which must be set before the call.
        void (*Raise)();
        // Tells the two paths apart: the fatal report throws FatalError with its message, while
        // handleException() stores the message and returns. Both must set fatalRaised().
        bool Throws;
        const char* Message;
    };
    const Case cases[] = {
        {"a fatal report", [] { reportProblem("OpenGL Not Initialized", true); }, true, "OpenGL Not Initialized"},
        {"an unhandled exception", [] { errorLog.load()->handleException("bad_alloc"); }, false, "bad_alloc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TempDir dir;
        FixedLog log("App", dir.Path(), "SSLUMBRA", "1");
        log.Facts = SampleFacts();
        log.add("earlier", false);
        EXPECT_FALSE(log.fatalRaised());
        errorLog = &log;
        // Stays empty when nothing is thrown, which is what the second case expects.
        std::string thrown;
        try {
            c.Raise();
        } catch (const FatalError& fatal) {
            thrown = fatal.message;
        }
        errorLog = nullptr;
        EXPECT_EQ(thrown, c.Throws ? c.Message : "");
        EXPECT_TRUE(log.fatalRaised());
        // Nothing is written on the way: the entry writes the whole log once it is back there.
        EXPECT_TRUE(FilesIn(dir.Path()).empty());
        testing::internal::CaptureStderr();
        log.writeLog();
        // The earlier problem leads; the one that ended the run is named after it.
        EXPECT_NE(testing::internal::GetCapturedStderr().find(
                      std::string("Error: earlier    This was the first of 2 problems; the last was: ") + c.Message +
                      "    The error log"),
                  std::string::npos);
        const auto files = FilesIn(dir.Path());
        ASSERT_EQ(files.size(), 1u);
        EXPECT_NE(ReadTestFile(files[0]).find("ErrorText              : earlier\r\nErrorText              : " +
                                              std::string(c.Message) + "\r\n"),
                  std::string::npos);
    }
}

TEST_F(ErrorLogTest, EmptyArgumentsTakeTheDefaults)
{
    // Set before the log is built, so it is in place whenever the default folder is worked out
    // from it.
    ScopedEnv app("LUMBRA_APP_DIR", Dir.Path());
    FixedLog log("", "", "P", "");
    EXPECT_EQ(log.logFolder(), Dir / "Logs/ErrorLogs/");
}

TEST_F(ErrorLogTest, TheRealMachineFactsFillTheReport)
{
    // Only the measurement is replaced; everything else is read from this machine.
    class RealFactsLog : public ErrorLog
    {
    public:
        using ErrorLog::ErrorLog;

    protected:
        // The fixed value shows up as "1Mhz" in the report, so the last check doesn't depend on
        // the machine.
        std::uint32_t measureCpuSpeed() override { return 1; }
    };
    RealFactsLog log("App", LogDir(), "P", "1");
    log.add("x", false);
    testing::internal::CaptureStderr();
    log.writeLog();
    testing::internal::GetCapturedStderr();
    const std::string text = ReadTestFile(log.lastLogFile());
    const std::string memory = "Physical Memory        : ";
    const auto at = text.find(memory);
    // The position is used for substr below, so the test must stop here if the label is absent.
    ASSERT_NE(at, std::string::npos) << text;
    // stoll reads the digits and stops at "MB". The exact size depends on the machine, so the test
    // asks only for more than 1.
    EXPECT_GT(std::stoll(text.substr(at + memory.size())), 1) << text;
    EXPECT_NE(text.find("CPU Clock              : "), std::string::npos);
    EXPECT_NE(text.find("BuildLab               : "), std::string::npos);
    EXPECT_NE(text.find("CPU Speed              : 1Mhz\r\n"), std::string::npos);
}
