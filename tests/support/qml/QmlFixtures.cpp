/*
 * Registers all four fixture groups of the VelmorinTest module together.
 */
#include "support/qml/QmlFixtures.h"

void registerQmlFixtures() {
    registerDetailFixture();
    registerParticipantFixtures();
    registerPictureServer();
    registerScriptedScreens();
}
