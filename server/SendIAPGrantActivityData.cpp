/*
 * Creates the single instance on the first getInstance call and returns it thereafter.
 */
#include "server/SendIAPGrantActivityData.h"

SendIAPGrantActivityData* SendIAPGrantActivityData::ptrInstance = nullptr;

SendIAPGrantActivityData* SendIAPGrantActivityData::getInstance() {
    if (!ptrInstance) ptrInstance = new SendIAPGrantActivityData();
    return ptrInstance;
}
