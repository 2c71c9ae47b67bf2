#include "database_fixture.h"
