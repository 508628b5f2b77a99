#pragma once

// How long in all a save keeps trying while another program holds the database's write
// lock, before it is given up. An import holds the lock for its whole transaction (an
// import refused leaves nothing behind), which may outlast a statement's busy time-out
// several times over. Saves wait on a worker, so waiting costs nobody a frozen window;
// a save given up leaves its work to be done again.
inline constexpr int kSavePatienceMsec = 60 * 1000;
