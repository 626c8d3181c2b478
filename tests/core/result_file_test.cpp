#include "batch/result_file.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdlib.h>

namespace {

// A fresh folder per test, removed afterwards.
class ResultFile : public ::testing::Test {
protected:
    ResultFile()
    {
        std::string pattern = ::testing::TempDir() + "result_file_XXXXXX";
        folder = mkdtemp(pattern.data());
    }
    ~ResultFile() override { std::filesystem::remove_all(folder); }

    std::string Path(const char* name) const { return folder + "/" + name; }

    static std::string Bytes(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    std::string folder;
};

TEST_F(ResultFile, WritesCodePage932WithCrLf)
{
    struct Case {
        const char* why;
        const char* text;
        const char* bytes;
    };
    const Case cases[] = {
        {"Greek mu, not the micro sign", "μ=", "\x83\xCA="},
        {"lambda", "λ=", "\x83\xC9="},
        {"infinity", "N=∞", "N=\x81\x87"},
        {"the trial label keeps its space", "試行 ", "\x8E\x8E\x8D\x73 "},
        {"full-width percent", "％", "\x81\x93"},
        {"backslash and tilde stay ASCII", "\\~", "\\~"},
        {"a line end is CR LF in ASCII text", "a\n\nb", "a\r\n\r\nb"},
        {"and after double-byte text", "系=M/M/s(∞)\t\n", "\x8C\x6E=M/M/s(\x81\x87)\t\r\n"},
        {"a character without a code becomes '?'", "1µs", "1?s"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Result_file file;
        ASSERT_TRUE(file.Open(Path("out.txt")));
        file << c.text;
        EXPECT_TRUE(file.Close());
        EXPECT_EQ(Bytes(Path("out.txt")), c.bytes);
    }
}

// Every character of the core's own texts (anything the file can hold) comes
// out in code page 932's bytes through the Shift-JIS name both C libraries
// know. The names differ elsewhere ("－", "～", NEC's "①"), which no text of
// the system uses; add a character here when a new text brings one.
TEST_F(ResultFile, EveryCharacterOfTheSystemsTextsIsItsCodePage932Bytes)
{
    const std::string characters =
        "λμρ∞≦≧、。あいえかがきくけさしすずせただちってでとなにのはへまめらりるれわをんァアィイウォオクコサシスタッデトドバ"
        "パビフブプミムメモュョラルレロンー一上中人使信値入全内出列到効動口合呼回囲在均塞変外大字定客密小平度弧待括指換損数整文"
        "断時書最有来果様水浮測準滞演点無率理目着確空窓算範精系終結総行表見計記試論超込途長閉開間限除頼！％";
    iconv_t cp932 = iconv_open("CP932", "UTF-8");
    ASSERT_NE(cp932, reinterpret_cast<iconv_t>(-1));
    size_t count = 0;
    for (size_t i = 0; i < characters.size(); ++count) {
        size_t length = 1;
        while (i + length < characters.size() && (static_cast<unsigned char>(characters[i + length]) & 0xC0) == 0x80) ++length;
        const std::string character = characters.substr(i, length);
        i += length;
        char* in = const_cast<char*>(character.data());
        size_t in_left = character.size();
        char expected[8];
        char* out = expected;
        size_t out_left = sizeof expected;
        ASSERT_NE(iconv(cp932, &in, &in_left, &out, &out_left), static_cast<size_t>(-1)) << character;
        Result_file file;
        ASSERT_TRUE(file.Open(Path("out.txt")));
        file << character;
        EXPECT_TRUE(file.Close());
        EXPECT_EQ(Bytes(Path("out.txt")), std::string(expected, out)) << character;
    }
    iconv_close(cp932);
    EXPECT_EQ(count, 168u);
}

TEST_F(ResultFile, WritesNumbersAsPrintfDefaults)
{
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {
        {0.8, "0.8"},           {0.25, "0.25"},        {1 / 0.3, "3.33333"}, {0.0001, "0.0001"},
        {100000, "100000"},     {1e-5, "1e-05"},       {1234567, "1.23457e+06"},
        {-2.5, "-2.5"},         {0, "0"},              {static_cast<double>(0.1f), "0.1"},
        {999999.5, "1e+06"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Result_file file;
        ASSERT_TRUE(file.Open(Path("out.txt")));
        file << c.value;
        file.Close();
        EXPECT_EQ(Bytes(Path("out.txt")), c.text);
    }
    Result_file file;
    ASSERT_TRUE(file.Open(Path("out.txt")));
    file << -5 << "\t" << 0 << "\t" << 2147483647;
    file.Close();
    EXPECT_EQ(Bytes(Path("out.txt")), "-5\t0\t2147483647");
}

TEST_F(ResultFile, OpenTruncatesAndLongTextArrivesWhole)
{
    {
        std::ofstream old(Path("out.txt"), std::ios::binary);
        old << "an earlier batch";
    }
    Result_file file;
    ASSERT_TRUE(file.Open(Path("out.txt")));
    std::ostringstream expected;
    for (int line = 0; line < 20000; ++line) {  // several times the buffer
        file << "試行 " << line << "\t" << 0.25 << "\t\n";
        expected << "\x8E\x8E\x8D\x73 " << line << "\t0.25\t\r\n";
    }
    EXPECT_TRUE(file.Close());
    EXPECT_EQ(Bytes(Path("out.txt")), expected.str());
}

TEST_F(ResultFile, ReportsWhyItCannotOpenOrWrite)
{
    Result_file missing;
    EXPECT_FALSE(missing.Open(Path("no such folder/out.txt")));
    EXPECT_EQ(missing.Failure(), "No such file or directory");
    missing << "dropped\n";
    EXPECT_FALSE(missing.Close());

    Result_file folder_itself;
    EXPECT_FALSE(folder_itself.Open(folder));
    EXPECT_EQ(folder_itself.Failure(), "Is a directory");

    // The full disk shows at the write that meets it: at close for a few lines,
    // at once for more than the buffer holds.
    for (const int lines : {1, 100000}) {
        SCOPED_TRACE(lines);
        Result_file full;
        ASSERT_TRUE(full.Open("/dev/full"));
        for (int line = 0; line < lines; ++line) full << "試行 1\t0.25\t\n";
        EXPECT_FALSE(full.Close());
        EXPECT_EQ(full.Failure(), "No space left on device");
    }

    // A failure is forgotten when the stream opens again.
    Result_file again;
    ASSERT_FALSE(again.Open(Path("no such folder/out.txt")));
    ASSERT_TRUE(again.Open(Path("out.txt")));
    again << "ok";
    EXPECT_TRUE(again.Close());
    EXPECT_EQ(again.Failure(), "");
    EXPECT_EQ(Bytes(Path("out.txt")), "ok");
}

}  // namespace
