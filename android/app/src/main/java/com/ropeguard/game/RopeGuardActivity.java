package com.ropeguard.game;

import org.libsdl.app.SDLActivity;

/** The game's activity: SDL's, loading libSDL2.so and the game's libmain.so, which SDL enters through SDL_main. */
public class RopeGuardActivity extends SDLActivity {
    @Override
    protected String[] getLibraries() {
        return new String[] {"SDL2", "main"};
    }
}
