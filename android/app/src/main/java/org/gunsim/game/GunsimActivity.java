package org.gunsim.game;

import org.libsdl.app.SDLActivity;

/**
 * The game's one activity. SDL's activity owns the surface, the input and the
 * life cycle, and calls the game's SDL_main in libmain.so.
 */
public class GunsimActivity extends SDLActivity {
    /** The native libraries, each loaded after those it needs. */
    @Override
    protected String[] getLibraries() {
        return new String[] {"SDL2", "openal", "main"};
    }
}
