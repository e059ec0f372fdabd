#include "language/plural_forms.h"

#include "tests/support/param_name.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

struct Form {
    unsigned long n;
    std::size_t form;
};

struct RuleCase {
    const char* name;
    const char* header;
    std::size_t count;
    std::vector<Form> forms;
};

class PluralRules : public testing::TestWithParam<RuleCase> {};

TEST_P(PluralRules, GiveEachCountItsForm) {
    const RuleCase& row = GetParam();
    const std::optional<PluralForms> rule = PluralForms::Read(row.header);
    ASSERT_TRUE(rule) << row.header;
    EXPECT_EQ(rule->Count(), row.count);
    for (const Form& expected : row.forms) {
        EXPECT_EQ(rule->FormFor(expected.n), std::optional<std::size_t>(expected.form)) << "n = " << expected.n;
    }
}

// The four catalogues' rules as msginit writes them, and the harder rules
// of other languages, which use every operator gettext allows.
INSTANTIATE_TEST_SUITE_P(
    Rules, PluralRules,
    testing::Values(
        RuleCase{"GermanAndSpanish", "nplurals=2; plural=(n != 1);", 2,
                 {{0, 1}, {1, 0}, {2, 1}, {5, 1}, {11, 1}, {21, 1}, {101, 1}}},
        RuleCase{"FrenchSingularForZeroAndOne", "nplurals=2; plural=(n > 1);", 2,
                 {{0, 0}, {1, 0}, {2, 1}, {5, 1}, {21, 1}}},
        RuleCase{"ChineseOneForm", "nplurals=1; plural=0;", 1, {{0, 0}, {1, 0}, {2, 0}, {1000000, 0}}},
        RuleCase{"Russian",
                 "nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2);",
                 3, {{1, 0}, {2, 1}, {4, 1}, {5, 2}, {11, 2}, {12, 2}, {21, 0}, {22, 1}, {25, 2}, {111, 2}, {0, 2}}},
        RuleCase{"Polish", "nplurals=3; plural=(n==1 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2);",
                 3, {{1, 0}, {2, 1}, {5, 2}, {12, 2}, {22, 1}, {0, 2}}},
        RuleCase{"Arabic",
                 "nplurals=6; plural=n==0 ? 0 : n==1 ? 1 : n==2 ? 2 : n%100>=3 && n%100<=10 ? 3 : n%100>=11 ? 4 : 5;",
                 6, {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {10, 3}, {11, 4}, {99, 4}, {100, 5}, {102, 5}, {103, 3}}},
        // Precedence: * before +, relations before ==, && before ||, ! binds tightest.
        RuleCase{"ProductBeforeSum", "nplurals=16; plural=2+3*n%5;", 16, {{4, 4}, {1, 5}}},
        RuleCase{"RelationBeforeEquality", "nplurals=2; plural=n<3 == 1;", 2, {{2, 1}, {3, 0}}},
        RuleCase{"AndBeforeOr", "nplurals=2; plural=n==1 || n==2 && n==3;", 2, {{1, 1}, {2, 0}, {3, 0}}},
        RuleCase{"NotOfTheOperandAlone", "nplurals=2; plural=!n+1 == 2;", 2, {{0, 1}, {1, 0}}},
        RuleCase{"NotNot", "nplurals=2; plural=!!n;", 2, {{0, 0}, {7, 1}}},
        RuleCase{"ChoiceRightToLeft", "nplurals=3; plural=n==0 ? 0 : n==1 ? 1 : 2;", 3, {{0, 0}, {1, 1}, {9, 2}}},
        // gettext computes in unsigned long: 0 - 1 wraps.
        RuleCase{"UnsignedWrap", "nplurals=2; plural=(n-1)%2;", 2, {{0, ULONG_MAX % 2}, {1, 0}, {2, 1}}},
        RuleCase{"NoSpacesNoFinalSemicolon", "nplurals=2;plural=n!=1", 2, {{1, 0}, {3, 1}}},
        RuleCase{"SpacesAroundTheFields", "  nplurals = 2 ;  plural = ( n != 1 ) ;  ", 2, {{1, 0}, {3, 1}}},
        RuleCase{"FieldsInTheOtherOrder", "plural=(n > 1); nplurals=2;", 2, {{1, 0}, {2, 1}}},
        // A form beyond the count is the first, as gettext gives it.
        RuleCase{"FormBeyondTheCountIsTheFirst", "nplurals=2; plural=n;", 2, {{0, 0}, {1, 1}, {2, 0}, {7, 0}}},
        // C's short circuit: the division is not made when the left side decides.
        RuleCase{"ShortCircuitOr", "nplurals=2; plural=n==0 || 1/n;", 2, {{0, 1}, {1, 1}, {2, 0}}},
        RuleCase{"ShortCircuitAnd", "nplurals=2; plural=n!=0 && 4/n==2;", 2, {{0, 0}, {2, 1}, {3, 0}}},
        RuleCase{"UntakenChoiceMayDivideByZero", "nplurals=2; plural=n==0 ? 0 : 1/n;", 2, {{0, 0}, {1, 1}, {2, 0}}}),
    ByName());

TEST(PluralRules, DivisionByZeroGivesNoForm) {
    const std::optional<PluralForms> rule = PluralForms::Read("nplurals=2; plural=3/(n-1) % 2;");
    ASSERT_TRUE(rule);
    EXPECT_EQ(rule->FormFor(1), std::nullopt);
    EXPECT_EQ(rule->FormFor(4), std::optional<std::size_t>(1));
    const std::optional<PluralForms> remainder = PluralForms::Read("nplurals=2; plural=n%(n-n);");
    ASSERT_TRUE(remainder);
    EXPECT_EQ(remainder->FormFor(5), std::nullopt);
}

TEST(PluralRules, EnglishIsTheDefault) {
    const PluralForms english;
    EXPECT_EQ(english.Count(), 2u);
    EXPECT_EQ(english.FormFor(0), std::optional<std::size_t>(1));
    EXPECT_EQ(english.FormFor(1), std::optional<std::size_t>(0));
    EXPECT_EQ(english.FormFor(2), std::optional<std::size_t>(1));
}

struct Malformed {
    const char* name;
    std::string header;
};

class MalformedPluralRules : public testing::TestWithParam<Malformed> {};

TEST_P(MalformedPluralRules, AreRefused) {
    EXPECT_FALSE(PluralForms::Read(GetParam().header)) << GetParam().header;
}

std::string Nested(int depth) {
    return "nplurals=2; plural=" + std::string(static_cast<std::size_t>(depth), '(') + "n" +
           std::string(static_cast<std::size_t>(depth), ')') + ";";
}

INSTANTIATE_TEST_SUITE_P(
    Headers, MalformedPluralRules,
    testing::Values(Malformed{"Empty", ""}, Malformed{"NoExpression", "nplurals=2;"},
                    Malformed{"NoCount", "plural=(n != 1);"}, Malformed{"ZeroForms", "nplurals=0; plural=0;"},
                    Malformed{"CountNotANumber", "nplurals=two; plural=(n != 1);"},
                    Malformed{"NegativeCount", "nplurals=-2; plural=(n != 1);"},
                    Malformed{"MoreFormsThanAnyLanguage", "nplurals=17; plural=n;"},
                    Malformed{"UnclosedParenthesis", "nplurals=2; plural=(n != 1;"},
                    Malformed{"ExtraParenthesis", "nplurals=2; plural=n != 1);"},
                    Malformed{"UnknownName", "nplurals=2; plural=m != 1;"},
                    Malformed{"NameStartingWithN", "nplurals=2; plural=n1 != 1;"},
                    Malformed{"UnaryMinus", "nplurals=2; plural=-n;"},
                    Malformed{"NotAnOperator", "nplurals=2; plural=n !!= 1;"},
                    Malformed{"SingleEquals", "nplurals=2; plural=n = 1;"},
                    Malformed{"ChoiceWithoutElse", "nplurals=2; plural=n ? 1;"},
                    Malformed{"TrailingWords", "nplurals=2; plural=n > 1 junk;"},
                    Malformed{"NumberThenName", "nplurals=2; plural=1n;"},
                    Malformed{"NumberBeyondUnsignedLong", "nplurals=2; plural=999999999999999999999999;"},
                    Malformed{"EmptyExpression", "nplurals=2; plural=;"},
                    Malformed{"NestedBeyondAnyRule", Nested(1000)}),
    ByName());

TEST(PluralRules, NestingAsDeepAsARuleIsRead) {
    const std::optional<PluralForms> rule = PluralForms::Read(Nested(40));
    ASSERT_TRUE(rule);
    EXPECT_EQ(rule->FormFor(1), std::optional<std::size_t>(1));
}

}  // namespace
