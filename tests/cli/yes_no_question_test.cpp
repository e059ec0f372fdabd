// vq8ctl's yes-or-no questions: yes in the language's own letter and word
// (the build's catalogues), "y" and "yes" in every language, anything else
// no.
#include "cli/yes_no_question.h"

#include "tests/support/param_name.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct AnswerCase {
    const char* name;
    const char* language;
    const char* answer;
    bool yes;
};

class YesNoAnswer : public testing::TestWithParam<AnswerCase> {};

TEST_P(YesNoAnswer, IsReadInTheLanguagesLetters) {
    const AnswerCase& row = GetParam();
    EXPECT_EQ(IsYesAnswer(row.answer, TextLanguage::Named(row.language)), row.yes) << '"' << row.answer << '"';
}

INSTANTIATE_TEST_SUITE_P(
    Answers, YesNoAnswer,
    testing::Values(AnswerCase{"GermanJ", "de", "j", true}, AnswerCase{"GermanCapitalJ", "de", "J", true},
                    AnswerCase{"GermanY", "de", "y", true}, AnswerCase{"GermanCapitalY", "de", "Y", true},
                    AnswerCase{"GermanJa", "de", "ja", true}, AnswerCase{"GermanCapitalJa", "de", "Ja", true},
                    AnswerCase{"GermanYes", "de", "yes", true}, AnswerCase{"GermanN", "de", "n", false},
                    AnswerCase{"GermanCapitalN", "de", "N", false}, AnswerCase{"GermanEmpty", "de", "", false},
                    AnswerCase{"GermanNein", "de", "nein", false}, AnswerCase{"GermanJWithASpace", "de", " j", false},
                    AnswerCase{"GermanJj", "de", "jj", false}, AnswerCase{"FrenchO", "fr", "o", true},
                    AnswerCase{"FrenchOui", "fr", "Oui", true}, AnswerCase{"FrenchY", "fr", "y", true},
                    AnswerCase{"FrenchNon", "fr", "non", false}, AnswerCase{"SpanishS", "es", "S", true},
                    AnswerCase{"SpanishSi", "es", "sí", true}, AnswerCase{"SpanishN", "es", "n", false},
                    AnswerCase{"ChineseY", "zh_CN", "y", true}, AnswerCase{"ChineseYes", "zh_CN", "Yes", true},
                    AnswerCase{"ChineseN", "zh_CN", "n", false}, AnswerCase{"EnglishY", "en", "Y", true},
                    AnswerCase{"EnglishJIsNoYes", "en", "j", false}, AnswerCase{"EnglishEmpty", "en", "", false}),
    ByName());

TEST(QuestionLine, OffersTheLanguagesLetter) {
    EXPECT_EQ(QuestionLine("Write this calibration to the transmitter?", TextLanguage::English()),
              "Write this calibration to the transmitter? [y/N]");
    const std::string german = QuestionLine("Frage?", TextLanguage::Named("de"));
    EXPECT_EQ(german, "Frage? [" + std::string(TrCIn(TextLanguage::Named("de"), "yes letter", "y")) + "/N]");
    EXPECT_NE(german, "Frage? [y/N]");
}

}  // namespace
