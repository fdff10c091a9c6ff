/*
 * Creates the shared word list on first request and appends entries to it.
 */
#include "play/WordMeaningBucket.h"

WordMeaningBucket* WordMeaningBucket::ptrInstance = nullptr;

WordMeaningBucket* WordMeaningBucket::getInstance() {
    if (!ptrInstance) ptrInstance = new WordMeaningBucket();
    return ptrInstance;
}

void WordMeaningBucket::destroyInstance() {
    // Pointers and getList references obtained earlier dangle after this.
    delete ptrInstance;
    ptrInstance = nullptr;
}

void WordMeaningBucket::Add(_WordMeaning& entry) { entries.push_back(entry); }
