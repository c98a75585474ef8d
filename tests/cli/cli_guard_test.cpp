// pondrel-cli where other programs and users meet its files: a plan changed
// between the command's read and its write, a link planted in a shared
// folder, and values and names that must not reach the terminal raw.
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <streambuf>

#include "cli_run.h"
#include "log/weight_file.h"

namespace pondrel {
namespace {

using testing::CliFixture;
using testing::CliRun;
using testing::RunCliWith;

// Standard input that runs `meanwhile` (another program at work) before it
// gives its text: by then the command has read its plan.
class InputAfter : public std::streambuf {
public:
    // The text and the callback are moved into the buffer, which keeps both for as long as the
    // stream reads from it.
    InputAfter(std::string text, std::function<void()> meanwhile)
        : text_(std::move(text)), meanwhile_(std::move(meanwhile)) {}

protected:
    // The stream calls this when its get area is empty. The first call comes when the command
    // first asks for input, since no area has been set yet; the next one finds the whole text
    // consumed and reports end of file.
    int_type underflow() override {
        if (meanwhile_) {
            meanwhile_();
            // Cleared so that the callback runs once; were it still set, each refill would rewrite
            // the plan and hand out the same text again, without end.
            meanwhile_ = nullptr;
            setg(text_.data(), text_.data(), text_.data() + text_.size());
        }
        return gptr() < egptr() ? traits_type::to_int_type(*gptr()) : traits_type::eof();
    }

private:
    std::string text_;
    std::function<void()> meanwhile_;
};

const std::vector<std::string> kPlan = {"--start", "2024-03-01", "--start-weight", "200",
                                        "--goal",  "2024-06-30", "--goal-weight",  "180"};

class CliGuard : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    std::string In(const std::string& name) const { return dir.filePath(QString::fromStdString(name)).toStdString(); }
    std::string PlanCopy() const {
        std::string path = In("plan.wyw");
        EXPECT_TRUE(
            QFile::copy(QString::fromStdString(CliFixture("plan_march_june_2024.wyw")), QString::fromStdString(path)));
        return path;
    }
    // A file that cannot be opened gives a marker text, so a comparison tells it from an empty
    // file.
    static std::string Text(const std::string& path) {
        QFile f(QString::fromStdString(path));
        return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : "<missing>";
    }
    QTemporaryDir dir;
};

TEST_F(CliGuard, AnImportDoesNotOverwriteAPlanChangedSinceItWasRead) {
    const std::string plan = PlanCopy();
    WeightLog theirs;
    ASSERT_TRUE(ReadWeightFile(plan, theirs));
    // Day 20 is the other program's change, while the import would store day 5 (5 March in a plan
    // that starts on 1 March). The two checks at the end thus tell whose write the file holds.
    theirs.Weights[20] = 190;
    // ASSERT_TRUE returns from the lambda only: a failed write marks the test as failed, but the
    // import still runs to its end.
    InputAfter input("date,weight\n2024-03-05,198\n", [&] { ASSERT_TRUE(WriteWeightFile(plan, theirs)); });
    std::istream in(&input);
    std::ostringstream out, err;
    // Built by hand because RunCliWith makes its input from a string and could not run the
    // callback.
    cli::CliIo io{in, out, err, QTimeZone("America/New_York"), QDate(2024, 3, 10)};
    const int status = cli::RunCli({"pondrel-cli", "import", QString::fromStdString(plan), "-", "--unit", "lb"}, io);
    EXPECT_EQ(status, cli::kFailed);
    EXPECT_EQ(err.str(), "pondrel-cli: Could not write " + plan +
                             ": it was changed on disk since it was read. The file on disk is unchanged.\n"
                             "pondrel-cli: Run the command again: it reads the plan as it is now.\n");
    WeightLog after;
    ASSERT_TRUE(ReadWeightFile(plan, after));
    EXPECT_EQ(after.Weights[20], 190);
    EXPECT_EQ(after.Weights[5], 0);
}

TEST_F(CliGuard, NewTakesALinkToNowhereAsAnExistingName) {
    std::vector<std::string> args = {"new", In("dangling.wyw")};
    // The target does not exist, so a check that follows links would find the name free and create
    // nowhere.wyw through it.
    std::filesystem::create_symlink(In("nowhere.wyw"), args[1]);
    args.insert(args.end(), kPlan.begin(), kPlan.end());
    const CliRun taken = RunCliWith(args);
    EXPECT_EQ(taken.status, cli::kFailed);
    EXPECT_EQ(taken.err, "pondrel-cli: " + args[1] + " exists; give --force to replace it\n");
    EXPECT_FALSE(std::filesystem::exists(In("nowhere.wyw")));
}

TEST_F(CliGuard, NewThroughALinkPlantedByAnotherUserIsRefused) {
    if (geteuid() != 0) GTEST_SKIP() << "not run as root, so no link can be given to another user";
    const std::string shared = In("shared");
    std::filesystem::create_directory(shared);
    // Set with chmod because the umask would cut the mode given at creation. The sticky bit with
    // write access for everyone is what makes this a shared folder like /tmp.
    ASSERT_EQ(chmod(shared.c_str(), 01777), 0);
    const std::string diary = In("diary.txt");
    QFile d(QString::fromStdString(diary));
    ASSERT_TRUE(d.open(QIODevice::WriteOnly));
    d.write("dear diary");
    d.close();
    const std::string link = shared + "/plan.wyw";
    std::filesystem::create_symlink(diary, link);
    // lchown changes the owner of the link itself; chown would follow it and change the diary
    // instead.
    ASSERT_EQ(lchown(link.c_str(), 65534, 65534), 0);

    // With --force the refusal cannot come from the check for an existing name, only from who owns
    // the link.
    std::vector<std::string> args = {"new", link, "--force"};
    args.insert(args.end(), kPlan.begin(), kPlan.end());
    const CliRun r = RunCliWith(args);
    EXPECT_EQ(r.status, cli::kFailed);
    EXPECT_NE(r.err.find("which belongs to the user nobody in the shared folder " + shared), std::string::npos)
        << r.err;
    EXPECT_EQ(Text(diary), "dear diary");
}

TEST_F(CliGuard, ValuesAndNamesReachTheTerminalEscapedAndShort) {
    const std::string plan = PlanCopy();
    // A weight cell of 256 KB.
    const std::string csv = In("huge.csv");
    QFile f(QString::fromStdString(csv));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // 256u << 10 is 262144 nines; the x at the end keeps the cell from being a number, so the row
    // is refused and its value quoted in the message.
    f.write(("date,weight\n2024-03-05," + std::string(256u << 10, '9') + "x\n").c_str());
    f.close();
    const CliRun huge = RunCliWith({"import", plan, csv, "--unit", "lb"});
    EXPECT_NE(huge.status, cli::kDone);
    EXPECT_LT(huge.err.size(), 2000u) << huge.err.substr(0, 300);
    // The three bytes are the UTF-8 form of the ellipsis that marks the cut.
    EXPECT_NE(huge.err.find("\xE2\x80\xA6"), std::string::npos) << huge.err.substr(0, 300);

    // A file name holding a terminal escape.
    const std::string named = In("a\x1B]2;owned\x07.csv");
    const CliRun escape = RunCliWith({"import", plan, named});
    EXPECT_NE(escape.status, cli::kDone);
    EXPECT_EQ(escape.err.find('\x1B'), std::string::npos) << escape.err;
    EXPECT_NE(escape.err.find("a\\x1B]2;owned\\x07.csv"), std::string::npos) << escape.err;

    // An argument with an invisible character.
    const CliRun invisible = RunCliWith({"new", In("n.wyw"), "--start", "2024-03-01", "--start-weight", "\u200B200",
                                         "--goal", "2024-06-30", "--goal-weight", "180"});
    EXPECT_EQ(invisible.err, "pondrel-cli: --start-weight takes a number, not \"\\xE2\\x80\\x8B200\"\n");
}

}  // namespace
}  // namespace pondrel
