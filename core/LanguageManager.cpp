/*
 * Fills the English text table and answers look-ups by key from the table of the current language.
 * Initialize builds the whole table in one go, joining fixed texts with a few assembled from build
 * settings: the consent notice in rich-text markup and one opt-out paragraph. It has to run before
 * getLangString can return any text; until then each look-up gives an empty string. Texts are
 * handed out as copies and unformatted, so a caller fills in placeholders such as %d itself.
 */
#include "core/LanguageManager.h"

#include <utility>

LanguageManager* LanguageManager::ptrInstance = nullptr;

namespace {

// The page addresses are build settings, so they are escaped before they go into an attribute value.
std::string escapeAttribute(const std::string& value) {
    std::string out;
    // One pass over the input means that the ampersand of an entity just written is never escaped
    // again, which separate replace passes would have to avoid by their order. The value must
    // arrive raw, since an entity already in it would be escaped a second time. Bytes of
    // multi-byte UTF-8 characters match no case and pass through unchanged.
    for (char c : value) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            // This is the character that would end the attribute early, because the markup below
            // puts its values in double quotes.
            case '"': out += "&quot;"; break;
            case '\'': out += "&apos;"; break;
            default: out += c;
        }
    }
    return out;
}

// The consent notice in the rich-text markup: two plain runs and two linked runs at one font size.
std::string consentMarkup(int size) {
    const std::string face = "fonts/arial.ttf";
    const std::string host = LEXAVINE_WEB_HOST;
    // The text goes in as it is, without escaping, so it must not contain markup characters of its
    // own; the four texts passed below have none. Face and size are captured by reference, which
    // holds because the lambda is used only inside this function.
    auto run = [&](const char* color, const char* text) {
        return "<font face=\"" + face + "\" size=\"" + std::to_string(size) + "\" color=\"" + color + "\">" + text +
               "</font>";
    };
    // Host and page are joined without a separator, so the page starts with a slash and the host
    // should end without one. Escaping covers the joined address. The coloured run sits inside the
    // link, so the blue applies to the linked words only.
    auto link = [&](const std::string& page, const char* text) {
        return "<a href=\"" + escapeAttribute(host + page) + "\">" + run("#0000ff", text) + "</a>";
    };
    // Nothing is inserted between the runs, so the spaces around the linked words have to be part
    // of the texts themselves.
    return run("#ffffff", "Tap OK to accept our ") + link("/termservice/index.html", " Terms of Service") +
           run("#ffffff", " and ") + link("/privacy/index.html", "Privacy Policy");
}

std::string optOutThirdParagraph() {
    // Starting from a std::string makes each plus a string concatenation; two character pointers
    // could not be added. The hosts go in as plain text, not as links, so they need no escaping
    // here.
    return std::string("Corvantel may display to you behaviorally targeted advertising. If you wish to 'opt out' of "
                       "certain targeted advertising. please visit ") +
           LEXAVINE_ADCHOICES_HOST + " and/or " + LEXAVINE_AD_OPTOUT_HOST +
           ". Please note that the links above may not reach all Corvantel's advertising partners and certain "
           "behaviorally targeted advertising may still be displayed to you. If you want to be certain that no "
           "behaviorally targeted advertisements are displayed to you, please do not use or access these services.";
}

}  // namespace

LanguageManager* LanguageManager::getInstance() {
    if (!ptrInstance) ptrInstance = new LanguageManager();
    return ptrInstance;
}

void LanguageManager::destroyInstance() {
    // The tables go with the object, so after this Initialize has to run again before look-ups
    // return text.
    delete ptrInstance;
    ptrInstance = nullptr;
}

void LanguageManager::Initialize() {
    // The values are std::string so that assembled texts can stand beside literals. Keys are
    // matched exactly, including case, and several differ only slightly: dailyreward_head and
    // dailyreward_heading are separate entries, as are setting_sound and settings_sound. The
    // consent notice is stored twice, at font size 30 and at 60 under the key ending in _ssd;
    // choosing between them is left to the caller.
    const std::pair<const char*, std::string> english[] = {
        {"login_fb", "Play as FB User"},
        {"login_guest", "Play as Guest"},
        {"fb_connect_msg", "Connect"},
        {"fb_logout_msg", "Logout"},
        {"game_play", "Play"},
        {"game_dailypuzzle", "Daily Puzzle"},
        {"game_pwfriends", "Play With Friends"},
        {"game_invitefriends", "Invite Friends"},
        {"setting_head", "Settings"},
        {"setting_sound", "Sound"},
        {"setting_lang", "Language"},
        {"setting_hwplay", "How to play"},
        {"setting_rateapp", "Rate the app"},
        {"setting_contact", "Contact us"},
        {"fb_logout", "FB Logout"},
        {"get_hints", "Get"},
        {"watch_video", "Watch Video Ad"},
        {"share_fb", "Share FB"},
        {"share_native", "Share"},
        {"spin_wheel", "Spin"},
        {"lucky_spin", "Lucky Spin!"},
        {"Wheelspin_Reward_1", "you have won 2 Free Hints!"},
        {"Wheelspin_Reward_2", "you have won 1 Free Book View!"},
        {"Wheelspin_Reward_3", "you have won 10 Free Hints!"},
        {"Wheelspin_Reward_4", "you have won 1 Free Spin!"},
        {"Wheelspin_Reward_5", "you have won 5 Free Hints!"},
        {"Wheelspin_Reward_6", "your rewards will double in the next spin!"},
        {"Wheelspin_count", "you have %d spins left!"},
        {"Wheelspin_DoubleReward", " (Double Reward)"},
        {"share_puzzle", "Share this puzzle!"},
        {"choose_lang", "Choose your language!"},
        {"coming_soonlang", "Coming Soon!"},
        {"coming_soonlangdet", "%s language is coming soon!"},
        {"fb_connect", "Connect to Facebook"},
        {"fb_connectdet", "Get 200 free coins the first time you connect!"},
        {"fb_connectbuttontxt", "Connect & Win"},
        {"fb_connectsync", "Store your progress safely in cloud and share your progress across devices!"},
        {"fb_nowallmsg", "We will never post to your wall without your \npermission"},
        {"fb_logoutyesno", "Are you sure you want to logout of Facebook ?"},
        {"fb_logouthead", "Facebook Logout"},
        {"option_yes", "Yes"},
        {"option_no", "No"},
        {"option_ok", "OK"},
        {"loading_message", "Loading"},
        {"loading_fb_message", "Loading FB"},
        {"dailyreward_head", "Daily Reward"},
        {"dailyreward_detail", "You have been granted 10 hints for playing today, enjoy! "},
        {"book_view", "Book View"},
        {"head_internetconn", "Internet Connection"},
        {"no_internetconn", "No internet connection detected, please connect to internet and try again!"},
        {"close_appyesno", "Are you sure you want to exit the app ?"},
        {"close_app", "Exit Lexavine"},
        {"head_comingsoon", "Coming Soon !!!"},
        {"det_comingsoon", "Congratulations on your progress, we are coming soon with more exciting levels."},
        {"ad_shop", "Ad Store"},
        {"get_freeadhints", "Get 5 Hint"},
        {"get_freeadbooks", "Get 5 Book View"},
        {"get_freeadwheels", "Get 3 Wheel Spin"},
        {"settings_support", "Support"},
        {"settings_privacy", "Privacy Policy"},
        {"settings_managedata", "Manage My Data"},
        {"settings_privacyopts", "Privacy options"},
        {"settings_music", "Music"},
        {"settings_sound", "Sound"},
        {"settings_notifications", "Notifications"},
        {"inviteuser_getfree", "Invite Friends"},
        {"inviteuser_email", "Email"},
        {"inviteuser_text", "Text"},
        {"inviteuser_more", "More"},
        {"inviteuser_sendinvite", "Send Invite"},
        {"inviteuser_message", "Invite your friends and family and challenge them to play Lexavine"},
        {"earncoins_freecoins", "Earn Free Coins"},
        {"earncoins_message", "Earn free coins by watching Videos, completing Offers and Surveys"},
        {"earncoins_video", "Video"},
        {"earncoins_offers", "Offers"},
        {"earncoins_surveys", "Surveys"},
        {"heart_heading", "Buy Hearts"},
        {"next_heart", "Next Free Heart In :"},
        {"dailyreward_heading", "Daily Reward"},
        {"dailyreward_message", "Click on one of the birds below to win your free daily reward, Good Luck!"},
        {"dailyreward_congrats", "Congratulations"},
        {"level_complete", "LEVEL %d COMPLETE"},
        {"level_complete_2", "Level Complete"},
        {"dplevel_complete", "DAILY PUZZLE COMPLETE"},
        {"bonus_words_exp", "Words found that are not in the puzzle"},
        {"optout_head", "OPT-OUT STEPS"},
        {"optout_internet_adv", "Internet-Based Advertising"},
        {"optout_internet_adv_msg1",
         "Consumers may opt out of receiving interest-based ads in our services for mobile applications by "
         "following these steps:"},
        {"optout_internet_adv_msg2_ios",
         "For iOS devices running iOS 8 or higher, go to Settings > Select Privacy > Select Advertising > Enable the "
         "'Limit Ad Tracking' setting. Our services do not support earlier versions of iOS. Additional instructions "
         "are available on Apple's support site."},
        {"optout_internet_adv_msg2_android",
         "For Android devices with OS 2.2 or higher and Google Play Services version 4.0 and higher, go to Google "
         "Settings App > Ads > Enable 'Opt out of Ads Personalization', Also make sure to click 'Reset advertising "
         "ID'."},
        {"optout_internet_adv_msg3", optOutThirdParagraph()},
        {"optout_internet_adv_msg4",
         "Some services may include the use of in-game advertisements or brand placement. Such ads or sponsorships "
         "will be noted as such within the services."},
        {"optout_internet_adv_msg5",
         "Additionally, please note that If you 'opt out' it does not mean that you will no longer receive "
         "advertising. It just means that the advertising you see displayed will not be customized to you and your "
         "interests and may be less relevant to you."},
        {"arrow_blockerselect", "Please select an empty tile."},
        {"new_badges_head", "New Badge"},
        {"badges_head", "Badge"},
        {"badges_incomplete", "Complete daily puzzle(s) to reveal this badge."},
        {"invite_sent", "Invite Sent!"},
        {"invite_sent_detail", "You will get your reward after your friend plays 12 levels."},
        {"rating_head", "Support Us!"},
        {"rating_later", "Later"},
        {"rating_letsdo", "Lets do it!"},
        {"rating_message", "Enjoying the Lexavine game,please support us by rating the game. Thank you!"},
        {"att_head", "ATT Setting"},
        {"att_message", "Please enable ATT settings to only show advertisements which are relevant to you."},
        {"notification_head", "Enable Notifications"},
        {"notification_later", "Cancel"},
        {"notification_letsdo", "OK"},
        {"notification_continue", "Continue"},
        {"notification_message", "Please enable notifications to receive a new word to learn everyday."},
        {"quest_reward", "Quest Reward!"},
        {"quest_reward_detail", "Your Quest(s) have completed, claim your Quest reward in Quests page."},
        {"quest_claim_reward", "Claim!"},
        {"quest_reward_message", "You have completed a quest and here are the rewards, enjoy!"},
        {"next_text", "Next"},
        {"download_text", "Download"},
        {"moreapps_heading", "More Apps"},
        {"moreapps_details", "Download our other high quality word games, Please tap below to download the game"},
        {"consent_head", "Notice"},
        {"consent_ok", "OK"},
        {"consent_message", consentMarkup(30)},
        {"consent_message_ssd", consentMarkup(60)},
    };
    // Adding or removing a row stops the build until this number is changed too. It counts rows,
    // not distinct keys, so a repeated key would still pass.
    static_assert(sizeof(english) / sizeof(english[0]) == 122, "the English table has 122 entries");
    // Creates the table on the first run and reuses it later. The name must equal _currentLanguage
    // exactly for look-ups to reach these texts.
    auto& table = _tables["en_us"];
    // Assignment replaces an existing text, so a second Initialize leaves the same table, and of
    // two rows with one key the later would win.
    for (const auto& entry : english) table[entry.first] = entry.second;
}

std::string LanguageManager::getLangString(const std::string& key) const {
    // Uses find because the method is const and a miss must not add an empty table or entry, as
    // the index operator would.
    auto language = _tables.find(_currentLanguage);
    // There is no fallback to English: a language without a table gives an empty string for every
    // key.
    if (language == _tables.end()) return "";
    auto text = language->second.find(key);
    // An unknown key also gives an empty string, so the caller can't tell it from a missing
    // language. A found text comes back with its placeholders intact: level_complete returns LEVEL
    // %d COMPLETE, which the caller turns into LEVEL 7 COMPLETE for level 7.
    return text == language->second.end() ? "" : text->second;
}
