/*
 * Refills the word pages from WordMeaningBucket's list whenever LoadDataInUI runs, after the base
 * popup's own loading.
 */
#include "play/BookPopupView.h"

#include "core/Enums.h"

BookPopupView::BookPopupView() : WordPagePopupView(true) { setPopupType(POPUP_BOOK); }

bool BookPopupView::init() { return initPage(); }

void BookPopupView::LoadDataInUI() {
    BasePopupView::LoadDataInUI();
    ShowEntries(WordMeaningBucket::getInstance()->getList());
}
