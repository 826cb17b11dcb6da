// The line reader: registered files, unregistered files and the model text;
// comment lines and blocks, decimal commas, unreading, line numbers, the
// input location, long lines in pieces; and the two file-name helpers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/settings/input_files.h"
#include "tests/support/message_test_fixture.h"

namespace {

// Drives the line reader over small files written for each test and over the model text. A file
// pointer makes the reader take from that file, while a null pointer makes it take from
// sys_->model_text, with the progress kept in sys_->model_text_position. A test that puts in a
// second model text therefore also sets that position back to 0. Lines arrive in the one shared
// buffer_, so the helpers copy them into strings before the next call.
class LineReader : public MessageTest {
 protected:
  // Writes `content` to `name` and opens it, registered (with its name) or
  // not.
  std::FILE* open_file(const std::string& name, const std::string& content, bool registered = true) {
    tarq_test::write_file(dir_.file(name), content);
    // Starts at -1 so that the check for 0 proves the open call itself set it.
    int error = -1;
    std::FILE* file = registered ? TARQ_open_input_file(sys_.get(), name.c_str(), "r", error)
                                 : TARQ_fopen(name.c_str(), "r", error);
    EXPECT_NE(file, nullptr);
    EXPECT_EQ(error, 0);
    opened_.push_back(file);
    return file;
  }

  ~LineReader() override {
    // Runs before the base fixture is torn down, so sys_ still exists here. Unregistered files are
    // closed through the same call.
    for (std::FILE* file : opened_) TARQ_close_input_file(sys_.get(), file);
  }

  // Every line the reader gives for the input, up to the end.
  std::vector<std::string> read_all(std::FILE* file) {
    std::vector<std::string> lines;
    while (const char* line = read_input_line(sys_.get(), buffer_, file)) lines.emplace_back(line);
    return lines;
  }

  std::string next(std::FILE* file) {
    // A null return means the end; it becomes "<end>" so that tests can compare it as text and no
    // string is built from a null pointer.
    const char* line = read_input_line(sys_.get(), buffer_, file);
    return line == nullptr ? "<end>" : std::string(line);
  }

  char buffer_[kInputLineSize] = {};
  std::vector<std::FILE*> opened_;
};

using Lines = std::vector<std::string>;

TEST_F(LineReader, CommentsAndBlocksOnlyGiveTheEndAndCountEveryLine) {
  // Six lines, none of them returned: the note, an empty line, a line of blanks, the opening
  // marker, the hidden text and the closing marker. The count still reaches 6.
  std::FILE* file = open_file("c.ascii", "# note\n\n \t\n__COMMENT\nhidden\n/__COMMENT\n");
  EXPECT_EQ(next(file), "<end>");
  EXPECT_EQ(TARQ_find_input_file(sys_.get(), file)->line_number, 6);
}

TEST_F(LineReader, CommentBlocksFollowTheirDepth) {
  struct Case {
    const char* name;
    const char* content;
    Lines expected;
  };
  // Nested: the first close only ends the inner block, so x stays hidden and y is the first line
  // out. After a stray close, the next opening marker comes back as text and hides nothing. A
  // marker may be indented and followed by words, but it must come first on its line. A line
  // holding only a carriage return does not count as blank.
  const Case cases[] = {
      {"nested", "__COMMENT\n__COMMENT\n/__COMMENT\nx\n/__COMMENT\ny\n", {"y\n"}},
      {"stray close", "/__COMMENT\n__COMMENT\nz\n", {"__COMMENT\n", "z\n"}},
      {"indented marker", "   \n  __COMMENT notes\nhidden\n/__COMMENT\na __COMMENT\n", {"a __COMMENT\n"}},
      {"carriage return", "\r\nq\n", {"\r\n", "q\n"}},
      {"case-sensitive", "__comment\nw\n", {"__comment\n", "w\n"}},
  };
  for (const Case& c : cases) {
    std::FILE* file = open_file(std::string(c.name) + ".txt", c.content);
    EXPECT_EQ(read_all(file), c.expected) << c.name;
  }
}

TEST_F(LineReader, DecimalCommaFollowsTheInputAndTheFlag) {
  // The same text goes through all three kinds of input: the registered file and the model text
  // get decimal points, the unregistered file keeps its commas.
  std::FILE* registered = open_file("r.txt", "1,5 2,5\n");
  std::FILE* unregistered = open_file("u.txt", "1,5 2,5\n", false);
  sys_->model_text = "1,5 2,5\n";
  EXPECT_EQ(next(registered), "1.5 2.5\n");
  EXPECT_EQ(next(unregistered), "1,5 2,5\n");
  EXPECT_EQ(next(nullptr), "1.5 2.5\n");

  EXPECT_EQ(TARQ_set_decimal_comma(sys_.get(), 0), 1);
  std::FILE* again = open_file("r2.txt", "3,5\n");
  sys_->model_text = "3,5\n";
  // The earlier model text was read, so the position has to go back before the new text can be
  // read from its start.
  sys_->model_text_position = 0;
  EXPECT_EQ(next(again), "3,5\n");
  EXPECT_EQ(next(nullptr), "3,5\n");
}

TEST_F(LineReader, RegisteredFilesSetTheInputLocation) {
  std::FILE* file = open_file("model.ascii", "# head\nfirst\n\nsecond\n");
  EXPECT_EQ(next(file), "first\n");
  EXPECT_EQ(sys_->input_location, "File: model.ascii, line 2\n");
  EXPECT_EQ(next(file), "second\n");
  EXPECT_EQ(sys_->input_location, "File: model.ascii, line 4\n");
  EXPECT_EQ(next(file), "<end>");
  EXPECT_EQ(sys_->input_location, "File: model.ascii, line 4\n");

  // Reading an unregistered file clears the location, so a message cannot point at the file read
  // before it.
  std::FILE* plain = open_file("plain.txt", "p\n", false);
  EXPECT_EQ(next(plain), "p\n");
  EXPECT_EQ(sys_->input_location, "");

  std::FILE* unnamed = open_file("unnamed.txt", "", false);
  // Opened unregistered and then registered by hand, because open_file would pass a name. A null
  // name is accepted and gives no location.
  TARQ_register_input_file(sys_.get(), unnamed, nullptr);
  EXPECT_EQ(next(unnamed), "<end>");
  EXPECT_EQ(sys_->input_location, "");
}

TEST_F(LineReader, UnreadGivesTheLastLineAgain) {
  std::FILE* file = open_file("f.txt", "a\nb\n");
  EXPECT_EQ(next(file), "a\n");
  TARQ_unread_line(sys_.get(), file);
  TARQ_unread_line(sys_.get(), file);  // a second unread changes nothing for a file
  EXPECT_EQ(next(file), "a\n");
  EXPECT_EQ(next(file), "b\n");
  EXPECT_EQ(next(file), "<end>");
  // Once the end has been reported, unreading a file does not bring "b" back.
  TARQ_unread_line(sys_.get(), file);
  EXPECT_EQ(next(file), "<end>");

  // For the model text an unread moves the position itself, so repeated calls add up, and the
  // lines the reader skips count as steps too.
  sys_->model_text = "# c\nx\n\ny\nz\n";
  EXPECT_EQ(next(nullptr), "x\n");
  EXPECT_EQ(next(nullptr), "y\n");
  TARQ_unread_line(sys_.get(), nullptr);
  EXPECT_EQ(next(nullptr), "y\n");
  TARQ_unread_line(sys_.get(), nullptr);
  TARQ_unread_line(sys_.get(), nullptr);  // two steps back: the blank line before y
  EXPECT_EQ(next(nullptr), "y\n");
  EXPECT_EQ(next(nullptr), "z\n");
}

TEST_F(LineReader, RegisteringAgainStartsTheFileOver) {
  std::FILE* file = open_file("g.txt", "a\nb\n");
  EXPECT_EQ(next(file), "a\n");
  TARQ_unread_line(sys_.get(), file);
  // Only the bookkeeping starts over: count, pushed-back mark and last line are cleared. The first
  // name stays, and the stream is not rewound, so the next line is "b" and not "a".
  TARQ_register_input_file(sys_.get(), file, "other name");
  const InputFileRecord* record = TARQ_find_input_file(sys_.get(), file);
  EXPECT_EQ(record->line_number, 0);
  EXPECT_EQ(record->pushed_back, 0);
  EXPECT_EQ(record->last_line, "");
  EXPECT_EQ(record->name, "g.txt");
  EXPECT_EQ(next(file), "b\n");
}

TEST_F(LineReader, ListKeepsNewestFirstAndForgetsOneFile) {
  std::FILE* first = open_file("1.txt", "");
  std::FILE* second = open_file("2.txt", "");
  std::FILE* third = open_file("3.txt", "");
  EXPECT_EQ(sys_->input_files->file, third);
  // Drops the record only; the stream stays open and is registered again below. The list goes from
  // 3, 2, 1 to 3, 1.
  TARQ_forget_input_file(sys_.get(), second);
  EXPECT_EQ(TARQ_find_input_file(sys_.get(), second), nullptr);
  EXPECT_EQ(sys_->input_files->next->file, first);
  // The model text, which a null pointer stands for, has no record.
  EXPECT_EQ(TARQ_find_input_file(sys_.get(), nullptr), nullptr);
  TARQ_register_input_file(sys_.get(), second, "2.txt");
  EXPECT_EQ(sys_->input_files->file, second);
}

TEST_F(LineReader, ModelTextKeepsALastLineWithoutLineEnd) {
  sys_->model_text = "a\nb";
  EXPECT_EQ(read_all(nullptr), (Lines{"a\n", "b"}));
  // Unlike a file, the model text can step back after its end was reported, and gives "b" again.
  TARQ_unread_line(sys_.get(), nullptr);
  EXPECT_EQ(next(nullptr), "b");

  sys_->model_text = "a\nb\n";
  sys_->model_text_position = 0;
  EXPECT_EQ(read_all(nullptr), (Lines{"a\n", "b\n"}));

  // Block markers mean nothing in the model text: the marker is returned as a line, while the
  // comment and the blank line are still skipped.
  sys_->model_text = "__COMMENT\n# c\n  \n";
  sys_->model_text_position = 0;
  EXPECT_EQ(read_all(nullptr), (Lines{"__COMMENT\n"}));

  sys_->model_text.clear();
  sys_->model_text_position = 0;
  EXPECT_EQ(next(nullptr), "<end>");
  // Unreading at the very start leaves the position at 0 instead of going below it.
  TARQ_unread_line(sys_.get(), nullptr);
  EXPECT_EQ(sys_->model_text_position, 0);
}

// Lines longer than the buffer come back in pieces of 2999 characters, from
// a file and from the model text alike, and unreading the model text steps
// back one piece.
TEST_F(LineReader, LongLinesComeBackInPieces) {
  // 3010 characters with the line end, so the pieces are 2999 and 11 long.
  const std::string long_line = std::string(2999, 'x') + std::string(10, 'y') + "\n";
  std::FILE* file = open_file("long.txt", long_line + "end\n");
  EXPECT_EQ(read_all(file), (Lines{std::string(2999, 'x'), std::string(10, 'y') + "\n", "end\n"}));
  // Each piece counts as a line: two pieces and "end" make 3, though the file has two lines.
  EXPECT_EQ(TARQ_find_input_file(sys_.get(), file)->line_number, 3);

  // The 6000 z characters have no line end and come back as 2999, 2999 and 2.
  sys_->model_text = long_line + std::string(6000, 'z');
  EXPECT_EQ(next(nullptr), std::string(2999, 'x'));
  EXPECT_EQ(next(nullptr), std::string(10, 'y') + "\n");
  TARQ_unread_line(sys_.get(), nullptr);
  EXPECT_EQ(next(nullptr), std::string(10, 'y') + "\n");
  EXPECT_EQ(next(nullptr), std::string(2999, 'z'));
  EXPECT_EQ(next(nullptr), std::string(2999, 'z'));
  TARQ_unread_line(sys_.get(), nullptr);
  EXPECT_EQ(next(nullptr), std::string(2999, 'z'));
  EXPECT_EQ(next(nullptr), "zz");
  EXPECT_EQ(next(nullptr), "<end>");
}

TEST_F(LineReader, OpenFailureGivesTheErrorNumber) {
  int error = 0;
  EXPECT_EQ(TARQ_open_input_file(sys_.get(), "no/such/file", "r", error), nullptr);
  EXPECT_EQ(error, ENOENT);
  // A failed open must leave no record behind.
  EXPECT_EQ(sys_->input_files, nullptr);
}

TEST(DefaultExtension, AppliesOnlyToNamesWithoutADot) {
  // The third argument replaces an empty name before the extension is added. A dot in the folder
  // part counts as well, so "./out" stays as it is, and an empty extension adds no dot.
  EXPECT_EQ(TARQ_add_default_extension("result", "txt", "x"), "result.txt");
  EXPECT_EQ(TARQ_add_default_extension("", "txt", "x"), "x.txt");
  EXPECT_EQ(TARQ_add_default_extension("./out", "txt", "any"), "./out");
  EXPECT_EQ(TARQ_add_default_extension("", "", ""), "");
  EXPECT_EQ(TARQ_add_default_extension("", "txt", ""), ".txt");
}

TEST_F(LineReader, ModelNameSuffixIsThePartAfterTheLastUnderscore) {
  sys_->settings->model_name_suffix = "old";
  TARQ_set_model_name_suffix(sys_.get(), "model_case7.ascii");
  EXPECT_EQ(sys_->settings->model_name_suffix, "case7");
  TARQ_set_model_name_suffix(sys_.get(), "a_b_c");
  EXPECT_EQ(sys_->settings->model_name_suffix, "c");
  // Without an underscore the suffix set before is kept.
  TARQ_set_model_name_suffix(sys_.get(), "model.ascii");
  EXPECT_EQ(sys_->settings->model_name_suffix, "c");
  // A suffix of 5000 characters must come through whole, with no fixed length cutting it.
  const std::string long_part(5000, 's');
  TARQ_set_model_name_suffix(sys_.get(), "m_" + long_part + ".ascii");
  EXPECT_EQ(sys_->settings->model_name_suffix, long_part);
}

}  // namespace
