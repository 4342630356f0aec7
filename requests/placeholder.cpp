// Request handling modules are added beside this file.
namespace vandrel {}
