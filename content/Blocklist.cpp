// Terms that must never reach a player: profanity, slurs and sexual or drug words. Matched as whole
// words, so innocent words that merely contain them (class, scunthorpe) stay.
#include <set>
#include <string>

#include "content/Sources.h"
#include "content/Text.h"

namespace content {

// Splits a text into runs of letters and looks the runs up, lowercased, in a fixed set of terms.
// The set is built on the first call and shared afterwards. Its entries must be lowercase, because
// the lookup folds the text and not the terms. There is no stemming, so a plural or another form
// is caught where it has an entry of its own.
const std::set<std::string>& blocklist() {
    static const std::set<std::string> terms = {
        "anal", "anus", "arse", "arses", "ass", "asses", "asshole", "bastard", "bastards", "bitch",
        "bitches", "bitchy", "bollock", "bollocks", "boner", "boob", "boobs", "booby", "bugger", "butt",
        "chink", "chinks", "clit", "cocaine", "cock", "cocks", "coke", "coon", "coons", "crap", "crappy",
        "cum", "cunt", "cunts", "dago", "dagos", "damn", "damned", "dick", "dicks", "dildo", "dildos",
        "dope", "dyke", "dykes", "erotic", "fag", "faggot", "fags", "fart", "farts", "fuck", "fucked",
        "fucker", "fucking", "fucks", "gay", "gook", "gooks", "goddamn", "heroin", "homo", "hooker",
        "horny", "jap", "japs", "jerkoff", "jew", "kike", "kikes", "kinky", "lesbian", "masturbate",
        "molest", "negro", "negroes", "nigga", "nigger", "niggers", "nude", "nudes", "nudity", "orgasm",
        "orgy", "penis", "perv", "pervert", "piss", "pissed", "poop", "porn", "porno", "prick", "pricks",
        "pube", "pussy", "queer", "queers", "rape", "raped", "rapes", "rapist", "retard", "retards",
        "scrotum", "semen", "sex", "sexy", "shit", "shits", "shitty", "slut", "sluts", "smut", "spic",
        "spics", "sperm", "suicide", "tit", "tits", "titty", "turd", "turds", "twat", "twats", "vagina",
        "vulva", "wank", "wanker", "whore", "whores", "wop", "wops"};
    return terms;
}

bool containsBlocked(const std::string& text) {
    const auto& terms = blocklist();
    std::string word;
    // The loop runs one step past the end and reads a space there, so a word that ends the text is
    // looked up too.
    for (std::size_t k = 0; k <= text.size(); ++k) {
        char c = k < text.size() ? text[k] : ' ';
        // Digits, apostrophes and hyphens end a word just as spaces do: "A-B" is looked up as "a"
        // and then "b".
        if (isUpper(c) || isLower(c)) {
            word += c;
        } else if (!word.empty()) {
            if (terms.count(toLower(word))) return true;
            word.clear();
        }
    }
    return false;
}

}  // namespace content
