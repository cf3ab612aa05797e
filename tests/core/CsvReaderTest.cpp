/*
 * Feeds CSV text to CsvReader through string streams and compares the records, fields, starting
 * lines and byte-order-mark flag with what is expected. The first test flattens each record into
 * one string, so an input and its whole result fit in one table row. The last test sends awkward
 * fields through WriteCsvRecord and back through the reader, which holds the two to the same
 * quoting rules.
 */
#include "core/CsvReader.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace quiremont {
namespace {

// Every record of `text`, each as "line: field|field|...", a record whose quote is not
// closed marked with a final "!".
std::vector<std::string> Records(const std::string& text) {
    std::istringstream in(text);
    CsvReader reader(in);
    // The same record goes into each call, so a field or an unclosedQuote flag left over from the
    // record before would show up in the next string.
    CsvRecord record;
    std::vector<std::string> records;
    while (reader.Next(record)) {
        std::string shown = std::to_string(record.line) + ":";
        // Each field brings its own separator, so ",," shows as "1: ||", three empty fields. One
        // empty field gives "1: " with the space, while a record without fields would give a bare
        // "1:".
        for (std::size_t i = 0; i < record.fields.size(); ++i)
            shown += (i > 0 ? "|" : " ") + record.fields[i];
        if (record.unclosedQuote) shown += "!";
        records.push_back(shown);
    }
    return records;
}

struct ReadCase {
    const char* what;
    std::string text;
    std::vector<std::string> records;
};

TEST(CsvReaderTest, ReadsWhatSpreadsheetsWriteAndOddInputWithoutLosingIt) {
    const ReadCase cases[] = {
        {"CRLF ends records", "a,b\r\nc,d\r\n", {"1: a|b", "2: c|d"}},
        {"LF and a lone CR do too", "a\nb\rc", {"1: a", "2: b", "3: c"}},
        {"no break after the last record", "a,b", {"1: a|b"}},
        {"empty fields stay", ",,\r\n", {"1: ||"}},
        {"a blank line is one empty field", "a\r\n\r\nb\r\n", {"1: a", "2: ", "3: b"}},
        {"quotes hold commas and doubled quotes",
         "\"a,b\",\"say \"\"hi\"\"\"\r\n",
         {"1: a,b|say \"hi\""}},
        {"a quoted line break is kept and counted",
         "\"one\r\ntwo\",x\r\nnext\r\n",
         {"1: one\r\ntwo|x", "3: next"}},
        {"a quoted LF alone counts as well", "\"a\nb\nc\"\nd\n", {"1: a\nb\nc", "4: d"}},
        {"a quote inside an unquoted field is a character", "6\" x 9\",b\n", {"1: 6\" x 9\"|b"}},
        {"text after a closing quote joins the field", "\"a\"b,c\n", {"1: ab|c"}},
        {"a quote left open takes the rest", "a,\"b\r\nc", {"1: a|b\r\nc!"}},
        {"the byte-order mark is dropped", "\xEF\xBB\xBFTitle\r\n", {"1: Title"}},
        {"a byte-order mark further on is text",
         "a\n\xEF\xBB\xBF"
         "b\n",
         {"1: a",
          "2: \xEF\xBB\xBF"
          "b"}},
        {"bytes like the mark's start stay", "\xEF\xBBx\n", {"1: \xEF\xBBx"}},
        {"UTF-8 passes through", "Caf\xC3\xA9,\xE2\x82\xAC\n", {"1: Caf\xC3\xA9|\xE2\x82\xAC"}},
        {"nothing at all is no record", "", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(Records(c.text), c.records) << c.what;
}

TEST(CsvReaderTest, TellsWhetherTheTextHadAByteOrderMark) {
    // The mark and the "a" are separate literals because a hex escape takes in every hex digit
    // after it: "\xBFa" would be read as one escape.
    for (const auto& [text, had] : {std::pair{std::string("\xEF\xBB\xBF"
                                                          "a\n"),
                                              true},
                                    std::pair{std::string("a\n"), false}}) {
        std::istringstream in(text);
        CsvReader reader(in);
        CsvRecord record;
        ASSERT_TRUE(reader.Next(record));
        EXPECT_EQ(reader.HadByteOrderMark(), had) << text;
    }
}

TEST(CsvReaderTest, WritesFieldsThatReadBackTheSame) {
    const std::vector<std::string> fields = {"plain", "a,b",      "say \"hi\"", "two\r\nlines",
                                             "",      "lone\rcr", "6\" x 9\""};
    std::ostringstream out;
    WriteCsvRecord(out, fields);
    // A comma, a quote, a CRLF or a lone CR puts a field in quotes, while the empty field is
    // written as nothing between two commas.
    EXPECT_EQ(
        out.str(),
        "plain,\"a,b\",\"say \"\"hi\"\"\",\"two\r\nlines\",,\"lone\rcr\",\"6\"\" x 9\"\"\"\r\n");
    std::istringstream in(out.str());
    CsvReader reader(in);
    CsvRecord record;
    ASSERT_TRUE(reader.Next(record));
    EXPECT_EQ(record.fields, fields);
    // The CRLF that closes the record must not count as the start of another, empty one.
    EXPECT_FALSE(reader.Next(record));
}

}  // namespace
}  // namespace quiremont
