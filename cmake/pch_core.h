// Headers of the layers without widgets (the database and the hospital database); compiled once.
#pragma once
#include <QtCore>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>
