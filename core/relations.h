// Relations between objects and the legal-connections tables. Least form;
// completed with the object relations.
#pragma once

class ObjectRelation;
class LegalConnections {};
