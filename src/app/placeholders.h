// Stand-ins for parts of the game not built yet (none at present).
#pragma once
