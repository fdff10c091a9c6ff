/*
 * Shows a heading, details and a picture tile that opens a store page when tapped. init() builds
 * the texts first, because the height of the drawn details decides how much room the tile gets,
 * how far it is scaled down and where it is placed. The tap handler passes the page from
 * StorePage() to the application.
 */
#include "rewards/PromoPopupView.h"

#include <algorithm>
#include <string>

#include "core/CustomMenuItemSprite.h"
#include "core/GlobalSettingManager.h"
#include "core/LanguageManager.h"
#include "engine/base/Application.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Text.h"
#include "rewards/RewardWidgets.h"

PromoPopupView::PromoPopupView() { setPopupType(POPUP_PROMO); }

const char* PromoPopupView::StorePage() { return LEXAVINE_PROMO_STORE_PAGE; }

bool PromoPopupView::init() {
    if (!BaseSmallPopupView::init()) return false;
    GlobalSettingManager* settings = GlobalSettingManager::getInstance();
    const bool wide = settings->IsMidRes() || settings->IsSSDRes();
    const float W = _frameSize.width, H = _frameSize.height, d = (wide ? 0.11f : 0.10f) * W;
    LanguageManager* texts = LanguageManager::getInstance();
    _heading = rewardui::label(texts->getLangString("moreapps_heading"), d, _frame);
    _details = rewardui::message(texts->getLangString("moreapps_details"), d / 2, engine::Size(0.75f * W, 0.2f * H),
                                 _frame);
    if (!_heading || !_details) return false;
    _heading->setTextColor(engine::Color4B(0, 0, 0, 255));
    _details->setTextColor(engine::Color4B(0, 0, 0, 255));
    _heading->setPosition(engine::Vec2(W / 2, H - 1.4f * d));
    _details->setPosition(engine::Vec2(W / 2, H - 2.5f * d));

    engine::Sprite* tile = rewardui::picture("PromoTile.png");
    if (!tile) return false;
    if (engine::Sprite* promo = rewardui::picture("Promo1.jpg")) {
        const float width = promo->getContentSize().width;
        // One factor for both axes keeps the picture's proportions: a 600 wide picture on a 300
        // wide tile gets 0.5. A width of 0 would divide by zero, hence the fallback to 1.
        promo = settings->GetScaledSpriteFromSprite(
            promo, engine::Size(width > 0 ? tile->getContentSize().width / width : 1,
                                width > 0 ? tile->getContentSize().width / width : 1));
        // The pointer now holds the result of the scaling; if that is null, the tile is used
        // without the picture.
        if (promo) {
            promo->setPosition(engine::Vec2(tile->getContentSize().width / 2, tile->getContentSize().height / 2));
            tile->addChild(promo);
        }
    }
    _tile = CustomMenuItemSprite::create(
        tile, nullptr, nullptr, [this](engine::Ref* sender) { menuCallbackPromoPlumevale(sender); }, true);
    if (!_tile) return false;
    engine::Menu* menu = engine::Menu::create(_tile);
    const bool low = settings->IsHDRes() || settings->IsSDRes();
    // The tile stays clear of the details' box and inside the frame: on small frames it is scaled down.
    const float tileHeight = _tile->getContentSize().height;
    engine::Label* lines = _details->getVirtualRenderer();
    // The larger of the planned box and the drawn lines: with H = 500 the box is 100, but five
    // lines of 24 need 120.
    const float detailsHeight = std::max(0.2f * H, lines->getStringNumLines() * lines->getLineHeight());
    // The box grows to the lines it draws (on the wide classes there is one line more than it held).
    _details->setTextAreaSize(engine::Size(0.75f * W, detailsHeight));
    const float room = H - 2.5f * d - detailsHeight - 0.06f * H;
    // The tile is only ever shrunk: one that fits the room keeps scale 1.
    const float scale = tileHeight > room && tileHeight > 0 ? room / tileHeight : 1.0f;
    tile->setScale(scale);
    // The item's size shrinks with the sprite. The sprite's corner anchor at (0, 0) then keeps the
    // picture aligned with the item's area.
    _tile->setContentSize(_tile->getContentSize() * scale);
    tile->setPosition(engine::Vec2(0, 0));
    tile->setAnchorPoint(engine::Vec2(0, 0));
    const float wanted = (low ? 1.5f : 1.25f) * tileHeight;
    const float highest = H - 2.5f * d - detailsHeight - 0.01f * H - scale * tileHeight / 2;
    // The lower of the two centres wins, so the tile's top stays under the details. With H = 500,
    // d = 40, details of 100 and a tile of 200 at scale 1, the wanted 250 gives way to 500 - 100 -
    // 100 - 5 - 100 = 195.
    menu->setPosition(engine::Vec2(W / 2, std::min(wanted, highest)));
    _frame->addChild(menu, 1);
    setVisible(false);
    return true;
}

void PromoPopupView::menuCallbackPromoPlumevale(engine::Ref*) {
    const std::string page = StorePage();
    // Without a page the tap does nothing.
    if (page.empty()) return;
    if (engine::Application* app = engine::Application::getInstance()) app->openURL(page);
}
