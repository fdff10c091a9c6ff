/*
 * Hands out one shared instance, created on the first request and kept.
 */
#include "server/SendServerCommands.h"

SendServerCommands* SendServerCommands::ptrInstance = nullptr;

SendServerCommands* SendServerCommands::getInstance() {
    if (!ptrInstance) ptrInstance = new SendServerCommands();
    return ptrInstance;
}
