#include "history/connection_check.h"

#include "core/configuration_difference.h"
#include "core/formatted_text.h"
#include "language/translation.h"

#include <cctype>

namespace {

std::string Sentence(std::string text) {
    if (!text.empty()) text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    return text;
}

// Why the login can do more than add: the strongest reason.
const char* Reason(const LoginPowers& powers) {
    // TRANSLATORS: why a login of the team server may do more than add, after "this login can also delete the history (".
    if (powers.superuser) return Tr("it is a superuser");
    if (powers.ownsTables) return Tr("it owns the history's tables");
    if (powers.ownsSchema) return Tr("it owns the schema the history's tables are in");
    if (powers.ownsFunction) return Tr("it owns the function of the triggers that refuse changes");
    return Tr("its rights allow it and no trigger refuses it");
}

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

std::vector<std::string> PowersBeyondAdding(const LoginPowers& powers) {
    // An owner turns the triggers off; the function's owner makes them let everything pass.
    const bool owner = powers.superuser || powers.ownsTables;
    const auto past = [&](bool may, bool refused) { return owner || (may && (powers.ownsFunction || !refused)); };
    std::vector<std::string> beyond;
    // TRANSLATORS: what a login may do to the history beyond adding, for "this login can also change and delete the history".
    if (past(powers.mayUpdate, powers.updateRefused)) beyond.emplace_back(TrCNoop("may", "change"));
    if (past(powers.mayDelete, powers.deleteRefused)) beyond.emplace_back(TrCNoop("may", "delete"));
    if (past(powers.mayTruncate, powers.truncateRefused)) beyond.emplace_back(TrCNoop("may", "truncate"));
    if (owner || powers.ownsSchema) beyond.emplace_back(TrCNoop("may", "drop"));
    return beyond;
}

LinkSecurity AskedLink(const ConnectionString& string) {
    LinkSecurity link;
    // psqlODBC's keyword (CA its short form): it always hands libpq a mode, "disable" by default.
    link.mode = Lower(string.Value("SSLmode").value_or(string.Value("CA").value_or("disable")));
    link.certificateAuthority = LibpqOption(string, "sslrootcert").value_or("");
    link.server = string.Value("Server").value_or(string.Value("Servername").value_or(""));
    return link;
}

std::string LinkText(const LinkSecurity& link) {
    if (!link.encrypted) {
        return Tr("Warning: the connection is not encrypted, so the password and the history cross the network as they "
                  "are: add SSLmode=verify-full and the CA's file (pqopt={sslrootcert=...}) to the connection string, "
                  "or SSLmode=require where the plant has no CA of its own.");
    }
    const bool tls = !link.tlsVersion.empty();
    const char* version = link.tlsVersion.c_str();
    const char* mode = link.mode.c_str();
    const std::string authority = link.certificateAuthority.empty()
                                      // TRANSLATORS: the CA that issued the server's certificate, after "checked against" or "by"; %s is a file.
                                      ? std::string(Tr("a CA of the user's root.crt (libpq's default)"))
                                      : Formatted(Tr("the CA in %s"), link.certificateAuthority.c_str());
    if (link.mode == "verify-full") {
        const char* server = link.server.c_str();
        // TRANSLATORS: how the connection to the team server is protected; the (%s) after "encrypted" is the TLS
        // version ("TLSv1.3"), SSLmode= is the connection string's keyword.
        return tls ? Formatted(Tr("The connection is encrypted (%s) and the server's certificate was checked: issued for "
                                  "%s by %s."),
                               version, server, authority.c_str())
                   : Formatted(Tr("The connection is encrypted and the server's certificate was checked: issued for %s "
                                  "by %s."),
                               server, authority.c_str());
    }
    // With a CA's file, require checks as verify-ca does (libpq).
    if (link.mode == "verify-ca" || (link.mode == "require" && !link.certificateAuthority.empty())) {
        return tls ? Formatted(Tr("The connection is encrypted (%s); the server's certificate was checked against %s, "
                                  "but not the name it was issued for (SSLmode=%s)."),
                               version, authority.c_str(), mode)
                   : Formatted(Tr("The connection is encrypted; the server's certificate was checked against %s, but "
                                  "not the name it was issued for (SSLmode=%s)."),
                               authority.c_str(), mode);
    }
    return tls ? Formatted(Tr("The connection is encrypted (%s), but the server's certificate was not checked "
                              "(SSLmode=%s): SSLmode=verify-full with the plant's CA makes sure it is the team's server."),
                           version, mode)
               : Formatted(Tr("The connection is encrypted, but the server's certificate was not checked (SSLmode=%s): "
                              "SSLmode=verify-full with the plant's CA makes sure it is the team's server."),
                           mode);
}

std::string UnencryptedLinkWarning() {
    // TRANSLATORS: "File > History database..." and "Test connection" are the window's menu item and button.
    return Tr("The connection to the team server is not encrypted: the password and the history cross the network as "
              "they are. File > History database..., Test connection, says what to change.");
}

std::string ConnectionCheckText(const ConnectionCheck& check) {
    // TRANSLATORS: what Test connection found; %s is why not.
    if (!check.connected) return Formatted(Tr("Not connected: %s"), check.problem.c_str());
    const std::vector<std::string> beyond = PowersBeyondAdding(check.powers);
    std::string text;
    if (beyond.empty()) {
        text = Formatted(Tr("Connected: the server holds the history (version %d); this login can only add."), check.version);
    } else {
        std::vector<const char*> words;
        for (const std::string& word : beyond) words.push_back(TrC("may", word.c_str()));
        // TRANSLATORS: the first %s lists what the login may do ("change, delete and drop"), the second why.
        text = Formatted(Tr("Connected: the server holds the history (version %d). Warning: this login can also %s the "
                            "history (%s); a technician's login should only add: see the team server's setup in the user "
                            "guide."),
                         check.version, NameList(words).c_str(), Reason(check.powers));
    }
    // TRANSLATORS: a clause made a sentence of its own: Chinese ends it with "。".
    if (!check.problem.empty()) text = TwoSentences(text, Sentence(Formatted(TrC("sentence", "%s."), check.problem.c_str())));
    return TwoSentences(text, LinkText(check.link));
}
