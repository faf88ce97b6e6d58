#pragma once
// The QML fixture module of the tests, "VelmorinTest" 1.0: the singletons DetailFixture
// (a loopback server, a show's screen on the application's container) and
// ParticipantFixtures (participant screens over a recording opener) and PictureServer (pictures
// on a loopback server that counts requests), and the types HomeSession and DetailSession (the
// real screens and models over a repository that plays what the test sends).
inline constexpr const char* kQmlFixturesUri = "VelmorinTest";

// Registers every fixture type of the module; call once, before the first QML file loads.
void registerQmlFixtures();

void registerDetailFixture();
void registerParticipantFixtures();
void registerPictureServer();
void registerScriptedScreens();
