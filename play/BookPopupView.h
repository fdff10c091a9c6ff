#pragma once
// The word book (popup 29): one page per word of the current puzzle's book, the word as title and its meaning in a
// scrolling list, with arrows to page back and forth. Each opening copies the book and shows the newest entry.
#include "play/WordPagePopupView.h"

class BookPopupView : public WordPagePopupView {
public:
    BookPopupView();
    bool init() override;
    void LoadDataInUI() override;
};
