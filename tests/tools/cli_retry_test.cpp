// The command line when someone else changes the file between its read and
// its write: it reads the file again and makes the same changes to what is
// there, and when the file changes at every try it writes nothing.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "files.h"
#include "model_fixture.h"
#include "tools/cli_arguments.h"
#include "tools/cli_run.h"

namespace {

std::string file_name;
int tries = 0;
int changing_tries = 0;  // how many of the tries find the file changed

// Another writer: a new file put in the old one's place, with one index
// file more for each try.
void someone_else_writes() {
    if (++tries > changing_tries) {
        return;
    }
    std::string replaced = file_name + ".other";
    write_file(replaced,
               read_file(file_name) + "indexfile 'other" + std::to_string(tries) + ".html'\n");
    ASSERT_EQ(std::rename(replaced.c_str(), file_name.c_str()), 0);
}

// Another writer that leaves no trace but the bytes: the same number of
// bytes written in place, and the modification time set back as it was.
void someone_else_writes_in_place() {
    if (++tries > changing_tries) {
        return;
    }
    struct stat before;
    ASSERT_EQ(stat(file_name.c_str(), &before), 0);
    std::string text = read_file(file_name);
    text[text.find("'index") + 1] = 'I';
    int descriptor = open(file_name.c_str(), O_WRONLY);
    ASSERT_GE(descriptor, 0);
    ASSERT_EQ(pwrite(descriptor, text.data(), text.size(), 0), static_cast<ssize_t>(text.size()));
    const timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(futimens(descriptor, times), 0);
    close(descriptor);
}

class CliRetry : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        prefs_model_free();  // each try makes its own
        file_name = folder.file("quillmarsh.prefs");
        write_file(file_name, "indexfile 'index.html'\n");
        tries = 0;
    }

    // Runs the command line on the file with `words` and the other writer.
    int run(std::vector<std::string> words, BeforeWriting other = someone_else_writes) {
        words.insert(words.begin(), {"quillmarsh-prefs-cli", "--file", file_name});
        std::vector<char*> argv;
        for (std::string& word : words) {
            argv.push_back(word.data());
        }
        CliArguments arguments;
        EXPECT_EQ(parse_cli_arguments(static_cast<int>(argv.size()), argv.data(), &arguments), "");
        return run_changes(arguments, other);
    }

    // The index file lines of the file.
    static std::string index_files() {
        std::string lines;
        std::string text = read_file(file_name);
        for (std::size_t at = text.find("indexfile"); at != std::string::npos;
             at = text.find("indexfile", at + 1)) {
            lines += text.substr(at, text.find('\n', at) + 1 - at);
        }
        return lines;
    }

    TempDir folder;
};

TEST_F(CliRetry, AChangeBetweenReadAndWriteIsReadAgainAndBothLand) {
    changing_tries = 2;
    EXPECT_EQ(run({"add", "indexfile", "mine.html"}), 1);
    EXPECT_EQ(tries, 3);
    EXPECT_EQ(index_files(),
              "indexfile 'index.html'\nindexfile 'other1.html'\nindexfile 'other2.html'\n"
              "indexfile 'mine.html'\n");
}

TEST_F(CliRetry, AChangeInPlaceThatKeepsSizeAndTimeIsSeen) {
    // Long enough after the file was made that its inode alone could tell
    // that it stayed as it was.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    changing_tries = 1;
    EXPECT_EQ(run({"add", "indexfile", "mine.html"}, someone_else_writes_in_place), 1);
    EXPECT_EQ(tries, 2);
    EXPECT_EQ(index_files(), "indexfile 'Index.html'\nindexfile 'mine.html'\n");
}

TEST_F(CliRetry, AFileChangedAtEveryTryIsNotWritten) {
    changing_tries = 3;
    EXPECT_EQ(run({"add", "indexfile", "mine.html"}), 3);
    EXPECT_EQ(tries, 3);
    EXPECT_EQ(read_file(file_name),
              "indexfile 'index.html'\nindexfile 'other1.html'\nindexfile 'other2.html'\n"
              "indexfile 'other3.html'\n");
}

}  // namespace
