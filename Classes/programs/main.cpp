/*
 * Runs the game through the engine, whose result becomes the exit code.
 */
#include "GameApplication.h"
#include "eng/Application.h"

int main(int argc, char** argv) {
    GameApplication app;
    return eng::runApplication(app, argc, argv, ISOPATH_VERSION);
}
