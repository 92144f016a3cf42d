// Keeps the game library non-empty while the game is being built up.
