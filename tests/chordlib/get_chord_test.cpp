// Written next; this file is replaced before the tests land.
