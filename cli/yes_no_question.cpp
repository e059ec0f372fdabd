#include "cli/yes_no_question.h"

#include "cli/console.h"
#include "cli/output.h"
#include "core/formatted_text.h"

namespace {

const char* YesLetter(const TextLanguage& language) {
    // TRANSLATORS: the letter that answers yes to vq8ctl's questions, as typed:
    // German j, French o, Spanish s; Chinese keeps y. "y" is taken in every language.
    return TrCIn(language, "yes letter", "y");
}

// The first letter in capitals, where it is an ASCII one.
std::string Capitalised(std::string word) {
    if (!word.empty() && word[0] >= 'a' && word[0] <= 'z') word[0] = static_cast<char>(word[0] - 'a' + 'A');
    return word;
}

bool IsYesIn(const std::string& answer, const std::string& letter, const std::string& word) {
    return answer == letter || answer == Capitalised(letter) || answer == word || answer == Capitalised(word);
}

}  // namespace

std::string QuestionLine(const std::string& question, const TextLanguage& language) {
    // TRANSLATORS: a question and its answers: the second %s is the letter for yes ("j"); N, for no, is the answer
    // of an empty line.
    return FormattedText(TrCIn(language, "question", "%s [%s/N]"), question.c_str(), YesLetter(language));
}

bool IsYesAnswer(const std::string& answer, const TextLanguage& language) {
    // TRANSLATORS: the word that answers yes to vq8ctl's questions, as typed: German ja, French oui, Spanish sí;
    // Chinese keeps yes. "yes" is taken in every language.
    return IsYesIn(answer, "y", "yes") || IsYesIn(answer, YesLetter(language), TrCIn(language, "yes word", "yes"));
}

std::optional<bool> AskYesNo(const std::string& question) {
    PrintReportLine(QuestionLine(question));
    const std::optional<std::string> answer = ReadInputLine();
    if (!answer) return std::nullopt;
    return IsYesAnswer(*answer);
}
